// The value texts of the listing (value_text.h). "%f" is written as printf writes
// it, with a shortcut for ordinary values whose rounding is certain.
#include "value_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// "%f" of a double below 1e9 in magnitude, when the six-digit rounding can be
// decided from value * 1e6 as computed: the product is within p * 2^-53 of the
// exact one, so when its fraction is further than that from one half, both
// round to the same integer. Writes into out (at least 24 bytes) and returns the
// end, or null for the values left to the general conversion.
char* FixedBelowBillion(double value, char* out) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e9)) return nullptr;   // NaN and infinities too
    const double scaled = magnitude * 1e6;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;   // exact: the two are within a factor of 2
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-52) return nullptr;
    std::uint64_t digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);

    // Two digits at a time, from the right.
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char reversed[24];
    char* r = reversed + sizeof reversed;
    auto pair = [&](unsigned two) {
        r -= 2;
        r[0] = pairs[2 * two];
        r[1] = pairs[2 * two + 1];
    };
    std::uint64_t units = digits / 1000000;
    auto micro = static_cast<unsigned>(digits % 1000000);
    pair(micro % 100);
    pair(micro / 100 % 100);
    pair(micro / 10000);
    *--r = '.';
    while (units >= 100) {
        pair(static_cast<unsigned>(units % 100));
        units /= 100;
    }
    if (units >= 10) pair(static_cast<unsigned>(units));
    else *--r = static_cast<char>('0' + units);
    char* at = out;
    if (std::signbit(value)) *at++ = '-';   // "-0.000000" too, as printf writes it
    const std::size_t n = static_cast<std::size_t>(reversed + sizeof reversed - r);
    std::memcpy(at, r, n);
    return at + n;
}

// Writes value as "%f" writes it into out, which has kFixedRoom bytes, and
// returns the end. std::to_chars with a precision is specified to give exactly
// what printf gives in the "C" locale, at a fraction of the cost, which counts
// when the listing of thousands of variables is rebuilt; most values a listing
// shows take the shorter way above.
constexpr std::size_t kFixedRoom = 320;   // "%f" of the largest double needs 317 characters

char* WriteFixed(double value, char* out) {
    char* end = FixedBelowBillion(value, out);
    return end != nullptr ? end : std::to_chars(out, out + kFixedRoom, value, std::chars_format::fixed, 6).ptr;
}

// a, b and c joined by ",", then tail (at most 3 characters), in one append.
void AppendFixedList(std::string* out, double a, double b, double c, const char* tail) {
    char buffer[3 * kFixedRoom + 8];
    char* at = WriteFixed(a, buffer);
    *at++ = ',';
    at = WriteFixed(b, at);
    *at++ = ',';
    at = WriteFixed(c, at);
    while (*tail != '\0') *at++ = *tail++;
    out->append(buffer, at);
}

template <typename T>
std::string TextOf(void (*append)(std::string*, T), T value) {
    std::string text;
    append(&text, value);
    return text;
}

}  // namespace

void AppendIntText(std::string* out, int value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out->append(buffer, result.ptr);
}

void AppendBoolText(std::string* out, bool value) { *out += value ? "true" : "false"; }

void AppendFixedText(std::string* out, double value) {
    char buffer[kFixedRoom];
    out->append(buffer, WriteFixed(value, buffer));
}

void AppendVectorText(std::string* out, const VECTOR3& v) { AppendFixedList(out, v.x, v.y, v.z, ""); }

void AppendMatrix3Text(std::string* out, const MATRIX3& m) { AppendFixedList(out, m.m11, m.m12, m.m13, "..."); }

void AppendMatrix4Text(std::string* out, const MATRIX4& m) { AppendFixedList(out, m.m11, m.m12, m.m13, "..."); }

// "%p" as the simulator's C library writes it: upper-case hexadecimal digits,
// zero-padded to the width of a pointer. Written by hand, because POSIX "%p"
// has a prefix and lower-case digits.
void AppendHandleText(std::string* out, OBJHANDLE value) {
    static const char digits[] = "0123456789ABCDEF";
    char text[2 + 2 * sizeof(void*)] = {'0', 'x'};
    auto bits = reinterpret_cast<std::uintptr_t>(value);
    for (std::size_t i = sizeof text; i-- > 2; bits >>= 4) text[i] = digits[bits & 0xF];
    out->append(text, sizeof text);
}

std::string IntText(int value) { return TextOf(AppendIntText, value); }
std::string BoolText(bool value) { return TextOf(AppendBoolText, value); }
std::string FixedText(double value) { return TextOf(AppendFixedText, value); }
std::string VectorText(const VECTOR3& v) { return TextOf<const VECTOR3&>(AppendVectorText, v); }
std::string Matrix3Text(const MATRIX3& m) { return TextOf<const MATRIX3&>(AppendMatrix3Text, m); }
std::string Matrix4Text(const MATRIX4& m) { return TextOf<const MATRIX4&>(AppendMatrix4Text, m); }
std::string HandleText(OBJHANDLE value) { return TextOf(AppendHandleText, value); }
