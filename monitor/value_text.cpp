#include "value_text.h"

#include <cstdint>
#include <cstdio>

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

std::string FixedText(double value) {
    char buffer[512];   // "%f" of the largest double needs 317 characters
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string VectorText(const VECTOR3& v) { return FixedText(v.x) + "," + FixedText(v.y) + "," + FixedText(v.z); }

std::string Matrix3Text(const MATRIX3& m) {
    return FixedText(m.m11) + "," + FixedText(m.m12) + "," + FixedText(m.m13) + "...";
}

std::string Matrix4Text(const MATRIX4& m) {
    return FixedText(m.m11) + "," + FixedText(m.m12) + "," + FixedText(m.m13) + "...";
}

std::string HandleText(OBJHANDLE value) { return "0x" + PointerText(value); }
