// The value texts, checked against the C library's own "%f".
#include "value_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

std::string Printf(double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

TEST(ValueText, FixedIsExactlyWhatPrintfWrites) {
    const double cases[] = {0.0, -0.0, 0.5, 1.5, -1.5, 0.0000005, 0.0000015, 0.0078125, 1e-7, 2.5e-7, 123456.7890125,
                            1e15, 1e300, -1e300, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 1.0 / 3, 2.0 / 3,
                            static_cast<double>(INT_MIN), 9007199254740993.0, HUGE_VAL, -HUGE_VAL};
    for (double v : cases) EXPECT_EQ(FixedText(v), Printf(v)) << v;
    // Bit patterns of every exponent: any double at all.
    std::mt19937_64 bits(2026);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t pattern = bits();
        double v;
        std::memcpy(&v, &pattern, sizeof v);
        if (std::isnan(v)) continue;   // "nan" or "-nan" by the sign bit, on both sides; not worth the noise
        ASSERT_EQ(FixedText(v), Printf(v)) << std::hexfloat << v;
    }
}

// Values of the sizes a listing mostly shows, including those whose seventh
// decimal is a 5 or near one, where the rounding is decided.
TEST(ValueText, FixedOfOrdinaryValuesIsExactlyWhatPrintfWrites) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    const double scales[] = {1e-7, 1e-6, 1e-3, 1, 1e3, 1e6, 1e8, 999999999.0};
    for (int i = 0; i < 200000; ++i) {
        const double v = unit(random) * scales[i % std::size(scales)];
        ASSERT_EQ(FixedText(v), Printf(v)) << std::hexfloat << v;
    }
    for (int k = -20000; k < 20000; ++k) {
        const double half = k * 1e-6 + 5e-7;   // a seventh-decimal 5, as far as a double can say
        for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1.0), k * 0.25, k / 7.0})
            ASSERT_EQ(FixedText(v), Printf(v)) << std::hexfloat << v;
    }
    for (double v : {1e9, -1e9, 999999999.9999995, 999999999.9999996, 123456789.0000005, -5e-7, -4e-7, 5e-7})
        EXPECT_EQ(FixedText(v), Printf(v)) << std::hexfloat << v;
}

TEST(ValueText, ListsJoinThreeFixedValues) {
    EXPECT_EQ(VectorText(VECTOR3{{1, 2, 3}}), "1.000000,2.000000,3.000000");
    MATRIX3 m3{};
    m3.m11 = m3.m22 = m3.m33 = 1;
    EXPECT_EQ(Matrix3Text(m3), "1.000000,0.000000,0.000000...");
    MATRIX4 m4{};
    m4.m13 = -0.25;
    m4.m14 = 9;   // the fourth element is not shown
    EXPECT_EQ(Matrix4Text(m4), "0.000000,0.000000,-0.250000...");
}

}  // namespace

namespace {

TEST(ValueText, IntegerAndHandleTexts) {
    EXPECT_EQ(IntText(INT_MIN), "-2147483648");
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(HandleText(nullptr), "0x" + std::string(2 * sizeof(void*), '0'));
    EXPECT_EQ(HandleText(reinterpret_cast<OBJHANDLE>(0xAB1)), "0x" + std::string(2 * sizeof(void*) - 3, '0') + "AB1");
}

TEST(ValueText, AppendingKeepsWhatIsThere) {
    std::string text = "x=";
    AppendFixedText(&text, 0.5);
    AppendBoolText(&text, false);
    AppendIntText(&text, -7);
    EXPECT_EQ(text, "x=0.500000false-7");
}

}  // namespace
