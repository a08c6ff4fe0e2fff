// Reading script words and quoting output words (script_values.h).
#include "script_values.h"
#include "script_error.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string Hex(unsigned char byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
    return buffer;
}

// The parameter is unsigned so that bytes from 0x80 up compare as large values and are refused,
// not taken as negative.
bool Bare(unsigned char c) { return c > 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '#'; }

// Being noreturn, it lets ParseBool end on this call without a return value.
[[noreturn]] void NotA(const char* what, const char* kind, const std::string& word) {
    throw ScriptError(std::string(what) + " must be " + kind + ", not " + OutputWord(word));
}

}  // namespace

// The characters are checked before strtoll sees them, because strtoll would skip leading blanks
// and stop quietly at trailing text.
int ParseInt(const std::string& word, const char* what, bool allowHex) {
    // A lone 0x is too short to count as hexadecimal, so it is read as decimal and refused at the
    // x.
    const bool hex = allowHex && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* kind = allowHex ? "an integer (decimal, or hexadecimal after 0x)" : "a decimal integer";
    if (word.empty()) NotA(what, kind, word);
    for (std::size_t i = hex ? 2 : 0; i < word.size(); ++i) {
        const char c = word[i];
        // A sign may only come first, in a decimal word, with something after it; -0x10 is
        // therefore refused.
        bool sign = !hex && i == 0 && (c == '-' || c == '+') && word.size() > 1;
        bool digit = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!sign && !digit) NotA(what, kind, word);
    }
    errno = 0;
    long long value = std::strtoll(word.c_str(), nullptr, hex ? 16 : 10);
    // Hexadecimal may fill all 32 bits, while decimal stops at INT_MAX: 0xFFFFFFFF passes and
    // becomes -1 below, but 4294967295 is out of range.
    if (errno == ERANGE || value < INT_MIN || value > (hex ? static_cast<long long>(UINT_MAX) : INT_MAX))
        throw ScriptError(std::string(what) + " " + word + " is out of range");
    return static_cast<int>(static_cast<unsigned>(value));
}

// ParseInt applies the int range first, so limits wider than int have no effect.
long ParseIntIn(const std::string& word, const char* what, long min, long max) {
    long value = ParseInt(word, what);
    if (value < min || value > max)
        throw ScriptError(std::string(what) + " must be from " + std::to_string(min) + " to " + std::to_string(max) +
                          ", not " + word);
    return value;
}

// The character filter keeps out what strtod would also accept: inf, nan, hexadecimal floats and
// leading blanks.
double ParseNumber(const std::string& word, const char* what) {
    bool digits = false;
    for (char c : word) {
        if (c >= '0' && c <= '9') digits = true;
        else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') NotA(what, "a decimal number", word);
    }
    if (!digits) NotA(what, "a decimal number", word);
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(word.c_str(), &end);
    // The filter looks at single characters only, so words such as 1-2 or 1e get this far; strtod
    // stops after the 1 and the rest is refused here.
    if (end == nullptr || *end != '\0') NotA(what, "a decimal number", word);
    // A subnormal reads with ERANGE but is the number written (--exact prints
    // them); only one that overflows, or underflows to zero, is out of range.
    const bool subnormal = errno == ERANGE && value != 0 && std::fabs(value) < DBL_MIN;
    if ((errno == ERANGE && !subnormal) || !std::isfinite(value))
        throw ScriptError(std::string(what) + " " + word + " is out of range");
    return value;
}

bool ParseBool(const std::string& word, const char* what) {
    if (word == "true") return true;
    if (word == "false") return false;
    NotA(what, "true or false", word);
}

std::string OutputWord(const std::string& text) {
    bool bare = !text.empty() && text[0] != '~';   // a bare ~ word after expect's => is a tolerance
    // One byte that is not bare puts the whole word in quotes.
    for (unsigned char c : text) bare = bare && Bare(c);
    if (bare) return text;
    std::string word = "\"";
    // Blanks and # stay as they are, since the quotes protect them: a#b becomes "a#b", while a
    // byte 0xBA becomes \xBA.
    for (unsigned char c : text) word += (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') ? std::string(1, c) : Hex(c);
    return word + "\"";
}

std::string Joined(const std::vector<std::string>& words) {
    std::string line;
    // An empty line marks the first word, so that word must not be empty itself; OutputWord gives
    // two quotes for an empty text.
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    return line;
}

std::string OutputLineText(const std::string& text) {
    std::string line;
    // Quotes stay plain here, unlike in OutputWord, so the result is text to read and not a word
    // for SplitWords.
    for (unsigned char c : text) line += (c >= 0x20 && c < 0x7F && c != '\\') ? std::string(1, c) : Hex(c);
    return line;
}

std::string ExactText(const double* values, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        char number[32];
        // The longest result has 24 characters (sign, 17 digits, point, e-308), which fits the
        // buffer with its end byte.
        std::snprintf(number, sizeof number, "%.17g", values[i]);
        text += (i == 0 ? "" : ",") + std::string(number);
    }
    return text;
}

std::string ColourText(DWORD colour) {
    char buffer[16];
    // Red is the lowest byte, so 0x000080FF prints as #FF8000; the top byte is dropped.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buffer;
}
