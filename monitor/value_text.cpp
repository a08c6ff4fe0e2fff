#include "value_text.h"

#include <charconv>
#include <cstdint>

namespace {

// "%p" as the simulator's C library writes it: upper-case hexadecimal digits,
// zero-padded to the width of a pointer. Written by hand, because POSIX "%p"
// has a prefix and lower-case digits.
std::string PointerText(const void* pointer) {
    static const char digits[] = "0123456789ABCDEF";
    auto value = reinterpret_cast<std::uintptr_t>(pointer);
    std::string text(2 * sizeof(void*), '0');
    for (std::size_t i = text.size(); i-- > 0; value >>= 4) text[i] = digits[value & 0xF];
    return text;
}

}  // namespace

std::string IntText(int value) { return std::to_string(value); }

std::string BoolText(bool value) { return value ? "true" : "false"; }

namespace {

// Appends value as "%f" writes it. std::to_chars with a precision is specified to
// give exactly what printf gives in the "C" locale, at a fraction of the cost,
// which counts when the listing of thousands of variables is rebuilt.
void AppendFixed(std::string* out, double value) {
    char buffer[512];   // "%f" of the largest double needs 317 characters
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out->append(buffer, result.ptr);
}

std::string FixedList(double a, double b, double c, const char* tail) {
    std::string text;
    text.reserve(40);
    AppendFixed(&text, a);
    text += ',';
    AppendFixed(&text, b);
    text += ',';
    AppendFixed(&text, c);
    text += tail;
    return text;
}

}  // namespace

std::string FixedText(double value) {
    std::string text;
    AppendFixed(&text, value);
    return text;
}

std::string VectorText(const VECTOR3& v) { return FixedList(v.x, v.y, v.z, ""); }

std::string Matrix3Text(const MATRIX3& m) { return FixedList(m.m11, m.m12, m.m13, "..."); }

std::string Matrix4Text(const MATRIX4& m) { return FixedList(m.m11, m.m12, m.m13, "..."); }

std::string HandleText(OBJHANDLE value) { return "0x" + PointerText(value); }
