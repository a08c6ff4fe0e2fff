// Shielded (shielded.h): whatever the monitor's work throws stays on the
// monitor's side of the seam, and the host gets the answer "not done".
#include "shielded.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(Shielded, AThrowBecomesTheAnswerGivenAndAnAnswerPassesThrough) {
    EXPECT_TRUE(Shielded(false, [] { return true; }));
    EXPECT_FALSE(Shielded(false, []() -> bool { throw std::bad_alloc(); }));
    EXPECT_FALSE(Shielded(false, []() -> bool { throw std::runtime_error("no"); }));
    EXPECT_FALSE(Shielded(false, []() -> bool { throw 7; })) << "not only std::exception";
    int slot = 0;
    EXPECT_EQ(Shielded(static_cast<int*>(nullptr), [&] { return &slot; }), &slot);
    EXPECT_EQ(Shielded(static_cast<int*>(nullptr), []() -> int* { throw std::bad_alloc(); }), nullptr);
}

TEST(Shielded, WorkWithoutAnAnswerRunsAndItsThrowStops) {
    int ran = 0;
    Shielded([&] { ++ran; });
    Shielded([&] {
        ++ran;
        throw std::logic_error("stop");
    });
    EXPECT_EQ(ran, 2);
    auto throws = [] { throw 1; };
    static_assert(noexcept(Shielded(throws)), "nothing leaves it");
}

}  // namespace
