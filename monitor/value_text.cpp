#include "value_text.h"

#include <charconv>
#include <cstdint>

namespace {

// Appends value as "%f" writes it. std::to_chars with a precision is specified to
// give exactly what printf gives in the "C" locale, at a fraction of the cost,
// which counts when the listing of thousands of variables is rebuilt.
void AppendFixed(std::string* out, double value) {
    char buffer[512];   // "%f" of the largest double needs 317 characters
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out->append(buffer, result.ptr);
}

void AppendFixedList(std::string* out, double a, double b, double c, const char* tail) {
    AppendFixed(out, a);
    *out += ',';
    AppendFixed(out, b);
    *out += ',';
    AppendFixed(out, c);
    *out += tail;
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

void AppendFixedText(std::string* out, double value) { AppendFixed(out, value); }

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
