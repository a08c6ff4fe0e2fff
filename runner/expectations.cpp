// Comparing printed output with expected words (expectations.h).
#include "expectations.h"
#include "script_error.h"
#include "script_lexer.h"
#include "script_values.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The printed lines' words as a script would read them back, "|" between lines.
std::vector<std::string> PrintedWords(const std::string& printed) {
    std::vector<std::string> words;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (!words.empty()) words.push_back("|");
        std::vector<std::string> split;
        try {
            split = SplitWords(line);
        } catch (const ScriptError&) {
            split = {line};   // output the lexer would not read compares whole
        }
        words.insert(words.end(), split.begin(), split.end());
    }
    return words;
}

bool Number(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(*value);
}

std::vector<std::string> Parts(const std::string& word) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = word.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(word.substr(start, comma - start));
    parts.push_back(word.substr(start));
    return parts;
}

bool SameWord(const std::string& want, const std::string& got, double tolerance) {
    if (want == got) return true;
    const std::vector<std::string> a = Parts(want), b = Parts(got);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        double x, y;
        if (!Number(a[i], &x) || !Number(b[i], &y) || std::fabs(x - y) > tolerance) return false;
    }
    return true;
}

std::string Shown(const std::vector<std::string>& words) {
    if (words.empty()) return "nothing";
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + (w == "|" ? w : OutputWord(w));
    return text;
}

}  // namespace

std::string Mismatch(const std::string& printed, const std::vector<std::string>& expected) {
    std::vector<std::string> want = expected;
    double tolerance = 0;
    if (!want.empty() && want.back().size() > 1 && want.back()[0] == '~') {
        if (!Number(want.back().substr(1), &tolerance) || tolerance < 0)
            throw ScriptError("~TOL must be a number not below 0, not " + OutputWord(want.back()));
        want.pop_back();
    }
    const std::vector<std::string> got = PrintedWords(printed);
    bool same = want.size() == got.size();
    for (std::size_t i = 0; same && i < want.size(); ++i) same = SameWord(want[i], got[i], tolerance);
    return same ? "" : "expected " + Shown(want) + ", got " + Shown(got);
}
