// Shielded (shielded.h): whatever the monitor's work throws stays on the
// monitor's side of the seam, and the host gets the answer "not done".
#include "shielded.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// The x86 edition's test programs are linked by lld (CMakeLists.txt), which
// leaves MinGW's DWARF unwinder without the program's own frames: a throw in the
// program ends it, caught or not. The plug-ins, linked by MinGW's linker, unwind
// as they should, so what Shielded does there is what it does here.
#if defined(_WIN32) && defined(__i386__)
#  define SKIP_WITHOUT_UNWINDING() GTEST_SKIP() << "a throw cannot be caught in the x86 edition's test programs"
#else
#  define SKIP_WITHOUT_UNWINDING() static_cast<void>(0)
#endif

TEST(Shielded, AThrowBecomesTheAnswerGivenAndAnAnswerPassesThrough) {
    SKIP_WITHOUT_UNWINDING();
    EXPECT_TRUE(Shielded(false, [] { return true; }));
    EXPECT_FALSE(Shielded(false, []() -> bool { throw std::bad_alloc(); }));
    EXPECT_FALSE(Shielded(false, []() -> bool { throw std::runtime_error("no"); }));
    EXPECT_FALSE(Shielded(false, []() -> bool { throw 7; })) << "not only std::exception";
    int slot = 0;
    EXPECT_EQ(Shielded(static_cast<int*>(nullptr), [&] { return &slot; }), &slot);
    EXPECT_EQ(Shielded(static_cast<int*>(nullptr), []() -> int* { throw std::bad_alloc(); }), nullptr);
}

TEST(Shielded, WorkWithoutAnAnswerRunsAndItsThrowStops) {
    SKIP_WITHOUT_UNWINDING();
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
