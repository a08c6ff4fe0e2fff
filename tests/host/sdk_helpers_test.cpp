// The SDK header's inline helpers, case by case against answers worked by hand,
// and what the header brings in with it: this file includes nothing but the
// SDK, as add-on sources do, and calls the C and C++ libraries through it.
#include "Orbitersdk.h"

#include <gtest/gtest.h>

namespace {

// The tolerance is absolute, which suits the small numbers compared here. EXPECT rather than
// ASSERT lets the loop go on after a mismatch, so a failure shows the index of every component
// that is off.
void ExpectNear(const VECTOR3& got, const VECTOR3& want, const char* what) {
    for (int i = 0; i < 3; i++) EXPECT_NEAR(got.data[i], want.data[i], 1e-12) << what << " [" << i << "]";
}

void ExpectNear(const MATRIX3& got, const MATRIX3& want, const char* what) {
    for (int i = 0; i < 9; i++) EXPECT_NEAR(got.data[i], want.data[i], 1e-12) << what << " [" << i << "]";
}

void ExpectNear(const VECTOR4& got, const VECTOR4& want, const char* what) {
    for (int i = 0; i < 4; i++) EXPECT_NEAR(got.data[i], want.data[i], 1e-12) << what << " [" << i << "]";
}

TEST(SdkHelpers, Angles) {
    struct Case {
        double angle, norm, pos;
    } cases[] = {
        {0.0, 0.0, 0.0},
        {1.0, 1.0, 1.0},
        {-1.0, -1.0, PI2 - 1.0},
        {PI, -PI, PI},
        {-PI, -PI, PI},
        {1.5 * PI, -0.5 * PI, 1.5 * PI},
        {-1.5 * PI, 0.5 * PI, 0.5 * PI},
        {PI2 + 0.25, 0.25, 0.25},
        {-3 * PI2 - 0.25, -0.25, PI2 - 0.25},
        {7 * PI2 + 3.0, 3.0, 3.0},
    };
    // Both ranges are half open. normangle reaches -PI but not PI, so PI itself comes back as -PI;
    // posangle reaches 0 but not PI2. For -3 * PI2 - 0.25 the whole turns drop out, which leaves
    // -0.25 and PI2 - 0.25.
    for (const Case& c : cases) {
        EXPECT_NEAR(normangle(c.angle), c.norm, 1e-12) << c.angle;
        EXPECT_NEAR(posangle(c.angle), c.pos, 1e-12) << c.angle;
        // The near checks accept a result just past a bound, such as -1e-13 from posangle where 0
        // is wanted, so the ranges are tested without a tolerance.
        EXPECT_GE(normangle(c.angle), -PI) << c.angle;
        EXPECT_LT(normangle(c.angle), PI) << c.angle;
        EXPECT_GE(posangle(c.angle), 0.0) << c.angle;
        EXPECT_LT(posangle(c.angle), PI2) << c.angle;
    }
}

TEST(SdkHelpers, Vectors) {
    // With these values crossp(a, b).x is 2*2 - 3*0.5 = 2.5. Swapping the arguments must flip
    // every sign, and x cross y giving z fixes the handedness.
    const VECTOR3 a = _V(1, 2, 3), b = _V(-4, 0.5, 2);
    struct Case {
        const char* what;
        VECTOR3 got, want;
    } cases[] = {
        {"_V", a, {{1, 2, 3}}},
        {"a + b", a + b, _V(-3, 2.5, 5)},
        {"a - b", a - b, _V(5, 1.5, 1)},
        {"a * f", a * 2.0, _V(2, 4, 6)},
        {"a / f", a / 4.0, _V(0.25, 0.5, 0.75)},
        {"-a", -a, _V(-1, -2, -3)},
        {"crossp(a, b)", crossp(a, b), _V(2.5, -14, 8.5)},
        {"crossp(b, a)", crossp(b, a), _V(-2.5, 14, -8.5)},
        {"crossp(x, y)", crossp(_V(1, 0, 0), _V(0, 1, 0)), _V(0, 0, 1)},
        {"unit", unit(_V(3, 0, -4)), _V(0.6, 0, -0.8)},
        {"POINTERTOREF", POINTERTOREF(const_cast<VECTOR3*>(&b)), b},
    };
    for (const Case& c : cases) ExpectNear(c.got, c.want, c.what);

    EXPECT_DOUBLE_EQ(dotp(a, b), 3.0);
    EXPECT_DOUBLE_EQ(length(_V(2, -3, 6)), 7.0);
    EXPECT_DOUBLE_EQ(length2(_V(2, -3, 6)), 49.0);
    EXPECT_DOUBLE_EQ(dist(_V(1, 1, 1), _V(4, 5, 1)), 5.0);

    // The steps form a chain in which each starts from what the last one left in v. If += returned
    // the sum but left v alone, the next line would give a - b = (5, 1.5, 1) instead of a.
    VECTOR3 v = a;
    ExpectNear(v += b, _V(-3, 2.5, 5), "+=");
    ExpectNear(v -= b, a, "-=");
    ExpectNear(v *= 3.0, _V(3, 6, 9), "*=");
    ExpectNear(v /= 3.0, a, "/=");
    ExpectNear(v, a, "compound forms change their left side");
    VECTOR3 n = _V(0, 0, -2);
    normalise(n);
    ExpectNear(n, _V(0, 0, -1), "normalise");
    VECTOR3 c;
    veccpy(c, b);
    ExpectNear(c, b, "veccpy");
}

TEST(SdkHelpers, Matrices) {
    const MATRIX3 A = _M(1, 2, 3, 4, 5, 6, 7, 8, 10);
    // A and B do not commute, so the two products show which operand is on the left. Row 1 of
    // mul(A, B) is (1, 2, 3) against the columns (0, -1, 0), (1, 0, 0) and (0, 0, 2) of B: -2, 1,
    // 6.
    const MATRIX3 B = _M(0, 1, 0, -1, 0, 0, 0, 0, 2);
    const VECTOR3 b = _V(1, -1, 2);
    EXPECT_DOUBLE_EQ(A.m12, 2.0);
    EXPECT_DOUBLE_EQ(A.m21, 4.0);
    EXPECT_DOUBLE_EQ(A.data[5], 6.0);   // rows first: m23
    struct Case {
        const char* what;
        MATRIX3 got, want;
    } cases[] = {
        {"identity", identity(), _M(1, 0, 0, 0, 1, 0, 0, 0, 1)},
        {"transp", transp(A), _M(1, 4, 7, 2, 5, 8, 3, 6, 10)},
        {"mul(A, B)", mul(A, B), _M(-2, 1, 6, -5, 4, 12, -8, 7, 20)},
        {"mul(B, A)", mul(B, A), _M(4, 5, 6, -1, -2, -3, 14, 16, 20)},
        {"outerp", outerp(_V(1, 2, 3), _V(4, 5, 6)), _M(4, 5, 6, 8, 10, 12, 12, 15, 18)},
        {"A + s", A + 1.0, _M(2, 3, 4, 5, 6, 7, 8, 9, 11)},
        {"A - s", A - 1.0, _M(0, 1, 2, 3, 4, 5, 6, 7, 9)},
        {"A * s", A * 2.0, _M(2, 4, 6, 8, 10, 12, 14, 16, 20)},
        {"A / s", A / 2.0, _M(0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 5)},
        {"rotm(z, 90 deg)", rotm(_V(0, 0, 1), PI05), _M(0, -1, 0, 1, 0, 0, 0, 0, 1)},
        {"rotm(x, 180 deg)", rotm(_V(1, 0, 0), PI), _M(1, 0, 0, 0, -1, 0, 0, 0, -1)},
    };
    for (const Case& c : cases) ExpectNear(c.got, c.want, c.what);

    MATRIX3 M = A;
    ExpectNear(M *= 2.0, A * 2.0, "*=");
    ExpectNear(M /= 2.0, A, "/=");

    // mul runs along the rows of A, tmul down its columns: the first components are 1 - 2 + 6 = 5
    // and 1 - 4 + 14 = 11.
    ExpectNear(mul(A, b), _V(5, 11, 19), "mul(A, b)");
    ExpectNear(tmul(A, b), _V(11, 13, 17), "tmul(A, b)");
    ExpectNear(tmul(A, b), mul(transp(A), b), "tmul is the transpose's product");
    // A third of a turn about (1, 1, 1) carries x onto y. A wrong sense of rotation would carry it
    // onto z.
    ExpectNear(mul(rotm(unit(_V(1, 1, 1)), PI2 / 3), _V(1, 0, 0)), _V(0, 1, 0), "rotm about the diagonal");
}

TEST(SdkHelpers, FourVectorsAndMatrices) {
    const MATRIX4 A = _M(1, 0, 0, 5, 0, 2, 0, 6, 0, 0, 3, 7, 1, 1, 1, 1);
    const VECTOR4 b = _V(1.0, 2.0, 3.0, 1.0);
    ExpectNear(_V(_V(1, 2, 3)), b, "a point: w is 1");
    ExpectNear(mul(A, b), _V(6.0, 10.0, 16.0, 7.0), "mul(A, b)");
    // The last component is b against column 4 of A: 1*5 + 2*6 + 3*7 + 1*1 = 39, where the column
    // form above has 7 from row 4.
    ExpectNear(mul(b, A), _V(2.0, 5.0, 10.0, 39.0), "mul(b, A): the row vector");
    ExpectNear(mul(identity4(), b), b, "identity4");
    MATRIX4 AA = mul(A, identity4());
    for (int i = 0; i < 16; i++) EXPECT_DOUBLE_EQ(AA.data[i], A.data[i]) << i;
    MATRIX4 P = mul(A, A);
    EXPECT_DOUBLE_EQ(P.m14, 5 + 5);   // row 1 of A times column 4 of A: 1*5 + 5*1
    EXPECT_DOUBLE_EQ(P.m41, 1 + 1);   // row 4 times column 1: 1*1 + 1*1
    EXPECT_DOUBLE_EQ(P.m44, 5 + 6 + 7 + 1);
}

TEST(SdkHelpers, Rectangles) {
    RECT r = _R(1, 2, 30, 40);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
}

// What an add-on calls with no include of its own.
TEST(SdkHeaders, BringInTheLibraries) {
    char buf[64];
    sprintf(buf, "%.3f", sin(PI05) + sqrt(4.0));
    EXPECT_STREQ(buf, "3.000");
    // modf returns the fraction and stores the integral part, here 2, through the pointer.
    double whole;
    EXPECT_DOUBLE_EQ(modf(2.75, &whole), 0.75);
    EXPECT_EQ(strcmp("a", "a"), 0);
    EXPECT_DOUBLE_EQ(atof("1.5"), 1.5);
    std::vector<int> v = {3, 1, 2};
    std::sort(v.begin(), v.end());
    // After the sort v is 1, 2, 3. A function-like min macro left defined by a header would break
    // this line at compile time.
    EXPECT_EQ(std::min(v[0], v[2]), 1);
    EXPECT_TRUE(DBL_MAX > 1e300);
    std::ifstream none("no such file");
    EXPECT_FALSE(none.is_open());
}

}  // namespace
