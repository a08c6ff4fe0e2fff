// Comparing printed output with expected words (expectations.h).
//
// A printed word stands for the numbers the command gave with it, or else for
// the numbers its text reads as (one, or several joined by ","); the expected
// words for such a word are as many numbers as it stands for (inf, -inf and nan
// among them, ExpectedNumber), written as words
// or comma words, or its first numbers ending in "..." (a matrix's printed first
// row, 1.000000,0.000000,0.000000...), which compare with its first numbers. Every other word compares by its bytes.
#include "expectations.h"
#include "number_text.h"
#include "script_error.h"
#include "script_lexer.h"
#include "script_values.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The words printed, "|" between lines, with the numbers each stands for.
struct Got {
    std::string text;
    std::vector<double> numbers;
};

// A decimal number as a script writes one (sign, digits, point, exponent).
bool Number(const std::string& text, double* value) {
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits = true;
        else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') return false;
    }
    if (!digits) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(*value);
}

// An expected number: a decimal number, or one that is no finite number written
// as the output writes it, in any case: inf, -inf (or +inf), nan (or -nan,
// which printf writes for a NaN whose sign bit is set, and NaN).
bool ExpectedNumber(const std::string& word, double* value) {
    if (Number(word, value)) return true;
    std::string lower;
    for (char c : word) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const std::size_t sign = !lower.empty() && (lower[0] == '-' || lower[0] == '+') ? 1 : 0;
    const std::string bare = lower.substr(sign);
    if (bare == "nan") *value = std::numeric_limits<double>::quiet_NaN();
    else if (bare == "inf") *value = lower[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    else return false;
    return true;
}

// The same number: equal, or both NaN (whatever their signs and payloads).
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

std::vector<std::string> Parts(const std::string& word) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = word.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(word.substr(start, comma - start));
    parts.push_back(word.substr(start));
    return parts;
}

std::vector<Got> PrintedWords(const std::vector<CommandContext::ResultLine>& printed) {
    std::vector<Got> words;
    for (const CommandContext::ResultLine& line : printed) {
        if (!words.empty()) words.push_back({"|", {}});
        std::vector<std::string> split;
        try {
            split = SplitWords(line.text);
        } catch (const ScriptError&) {
            split = {line.text};   // output the lexer would not read compares whole
        }
        const bool given = line.numbers.size() == split.size();
        for (std::size_t i = 0; i < split.size(); ++i) {
            Got got{split[i], given ? line.numbers[i] : std::vector<double>()};
            if (!given || got.numbers.empty()) {
                for (const std::string& part : Parts(split[i])) {
                    double x;
                    if (!Number(part, &x)) {
                        got.numbers.clear();
                        break;
                    }
                    got.numbers.push_back(x);
                }
            }
            words.push_back(std::move(got));
        }
    }
    return words;
}

// How far a number may lie from the one expected: a last word ~TOL (absolute)
// or ~TOL% (relative to the expected number); without one, half a unit of the
// expected number's last written digit, so it matches what rounds to it, but
// never more than half a unit of the sixth decimal (what a number prints with):
// so 0 is 0 to six decimals, not anything that rounds to 0.
struct Tolerance {
    bool given = false;
    bool relative = false;
    double amount = 0;
};

Tolerance ToleranceWord(const std::string& word) {
    Tolerance t;
    std::string number = word.substr(1);
    t.relative = !number.empty() && number.back() == '%';
    if (t.relative) number.pop_back();
    if (!Number(number, &t.amount) || t.amount < 0)
        throw ScriptError("~TOL must be a number not below 0, not " + word);   // bare, as written
    t.given = true;
    return t;
}

bool IsToleranceWord(const std::string& word) { return word.size() > 1 && word[0] == '~'; }

// Half a unit of the last digit `written` has (0.333333 claims six decimals,
// 1e-7 one significant digit), at most half of the sixth decimal.
double HalfUnit(const std::string& written) {
    const std::size_t e = written.find_first_of("eE");
    const std::string mantissa = written.substr(0, e);
    const long exponent = e == std::string::npos ? 0 : std::strtol(written.c_str() + e + 1, nullptr, 10);
    const std::size_t point = mantissa.find('.');
    const long decimals = point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
    return 0.5 * std::pow(10.0, static_cast<double>(std::min(exponent - decimals, -6L)));
}

// An infinity or a NaN expected matches only itself, and a finite number only
// a finite one: no tolerance reaches an infinity. The margin stays finite, so
// that two finite numbers further apart than the largest double never match.
bool Near(const std::string& written, double want, double got, const Tolerance& t) {
    if (!std::isfinite(want) || !std::isfinite(got)) return Same(want, got);
    double allowed = !t.given ? HalfUnit(written) * (1 + 1e-9) : t.relative ? t.amount / 100 * std::fabs(want) : t.amount;
    allowed += 4 * DBL_EPSILON * std::fmax(std::fabs(want), std::fabs(got));   // the decimal reading's rounding
    return std::fabs(got - want) <= std::fmin(allowed, DBL_MAX);
}

// A number as the messages show it: the shortest text that reads back as it.
std::string NumberText(double value) { return varx::ShortestNumberText(value); }

// The name of element i of a value of n numbers: x y z, m11 ... m44, or its place.
std::string ElementName(std::size_t i, std::size_t n) {
    if (n == 3) return std::string(1, static_cast<char>('x' + i));
    if (n == 9 || n == 16) {
        const std::size_t row = n == 9 ? 3 : 4;
        return "m" + std::to_string(i / row + 1) + std::to_string(i % row + 1);
    }
    return "element " + std::to_string(i + 1);
}

// Compares the expected words from *at with one printed word, taking as many as
// it stands for. When they differ in one of its numbers, *differs names it.
bool Matches(const std::vector<std::string>& want, std::size_t* at, const Got& got, const Tolerance& t,
             std::string* differs) {
    if (*at >= want.size()) return false;
    const std::size_t n = got.numbers.size();
    if (n < 2 || got.text == "|") {
        const std::string& w = want[(*at)++];
        double x;
        if (w == got.text) return true;
        if (n == 1 && ExpectedNumber(w, &x)) {
            if (Near(w, x, got.numbers[0], t)) return true;
            double shown;   // what the printed text hides, the message tells
            if (!ExpectedNumber(got.text, &shown) || !Same(shown, got.numbers[0]))
                *differs = got.text + " is " + NumberText(got.numbers[0]);
        }
        return false;
    }
    if (want[*at] == got.text) {
        ++*at;
        return true;
    }
    // As many numbers as the word stands for, as words or comma words, or its
    // first ones and "...".
    std::vector<std::string> parts;
    bool firstOnes = false;
    while (*at < want.size() && want[*at] != "|" && parts.size() < n && !firstOnes) {
        for (std::string part : Parts(want[(*at)++])) {
            firstOnes = part.size() >= 3 && part.compare(part.size() - 3, 3, "...") == 0;
            if (firstOnes) part.erase(part.size() - 3);
            if (!part.empty()) parts.push_back(part);
            if (firstOnes) break;
        }
    }
    if (firstOnes ? parts.size() >= n : parts.size() != n) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        double x;
        if (!ExpectedNumber(parts[i], &x)) return false;
        if (!Near(parts[i], x, got.numbers[i], t)) {
            *differs = ElementName(i, n) + " is " + NumberText(got.numbers[i]) + ", not " + parts[i];
            return false;
        }
    }
    return true;
}

std::string Shown(const std::vector<std::string>& words) {
    if (words.empty()) return "nothing";
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + (w == "|" ? w : OutputWord(w));
    return text;
}

std::string Shown(const std::vector<Got>& words) {
    std::vector<std::string> texts;
    for (const Got& g : words) texts.push_back(g.text);
    return Shown(texts);
}

}  // namespace

void CheckExpected(const std::vector<std::string>& expected, bool lastQuoted) {
    if (!lastQuoted && !expected.empty() && IsToleranceWord(expected.back())) ToleranceWord(expected.back());
}

std::string Mismatch(const std::vector<CommandContext::ResultLine>& printed, const std::vector<std::string>& expected,
                     bool lastQuoted) {
    std::vector<std::string> want = expected;
    Tolerance tolerance;
    if (!lastQuoted && !want.empty() && IsToleranceWord(want.back())) {
        tolerance = ToleranceWord(want.back());
        want.pop_back();
    }
    const std::vector<Got> got = PrintedWords(printed);
    std::size_t at = 0;
    std::string differs;
    bool same = true;
    for (std::size_t i = 0; same && i < got.size(); ++i) same = Matches(want, &at, got[i], tolerance, &differs);
    if (same && at == want.size()) return "";
    return "expected " + Shown(want) + ", got " + Shown(got) + (differs.empty() ? "" : ": " + differs);
}
