// Handles that no read can get through, on Windows: each kind of unreadable
// memory raises an exception of its own, and the core answers "no object" for
// every one, through the type query and through a request under such a vessel.
// A guard page comes out of it a guard page still, so that a thread's stack that
// a stale handle points into can still grow.
#include "core_library.h"
#include "fault_guard.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

using namespace testsupport;

namespace {

constexpr std::size_t kPage = 4096;

// Two pages reserved; the first is committed with `protect`, the second stays
// reserved, so the first page's end is the end of a mapping.
class UnreadablePages : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        region_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
        ASSERT_NE(region_, nullptr);
    }
    void TearDown() override {
        if (region_ != nullptr) VirtualFree(region_, 0, MEM_RELEASE);
        CoreTest::TearDown();
    }
    char* Commit(DWORD protect) {
        return static_cast<char*>(VirtualAlloc(region_, kPage, MEM_COMMIT, protect));
    }
    static DWORD Protection(const void* address) {
        MEMORY_BASIC_INFORMATION page{};
        VirtualQuery(address, &page, sizeof page);
        return page.Protect;
    }

    char* region_ = nullptr;
};

struct PageCase {
    const char* name;
    DWORD protect;
    std::size_t offset;   // of the handle (and of the handle's own address) in the committed page
};

// Each handle is asked about as a value (the host reads its record) and from
// its address (the core reads the handle itself), then used as the vessel of a
// put and a get.
TEST_F(UnreadablePages, EveryUnreadableHandleIsNoObject) {
    const PageCase cases[] = {
        {"guard page", PAGE_READWRITE | PAGE_GUARD, 0},
        {"guard page, a handle part way in", PAGE_READWRITE | PAGE_GUARD, 64},
        {"no-access page", PAGE_NOACCESS, 0},
        {"the last bytes before the end of a mapping", PAGE_READWRITE, kPage - sizeof(void*) / 2},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        char* page = Commit(c.protect);
        ASSERT_NE(page, nullptr);
        const OBJHANDLE handle = page + c.offset;
        const auto* at = reinterpret_cast<const OBJHANDLE*>(page + c.offset);
        const bool guarded = (c.protect & PAGE_GUARD) != 0;
        auto guardKept = [&] { return !guarded || (Protection(page) & PAGE_GUARD) != 0; };

        EXPECT_EQ(core.VnxObj_typ_v1(&handle), OBJTP_INVALID) << "the host's read of the record";
        EXPECT_TRUE(guardKept()) << "after the host's read";
        EXPECT_EQ(core.VnxObj_typ_v1(at), OBJTP_INVALID) << "the core's read of the handle";
        EXPECT_TRUE(guardKept()) << "after the core's read";
        int value = 3;
        EXPECT_FALSE(core.VnxPut_int_v1("A", "x", &value, handle));
        EXPECT_FALSE(core.VnxGet_int_v1("B", "A", "x", &value, handle));
        EXPECT_EQ(value, 3);
        EXPECT_TRUE(guardKept()) << "after the put and the get";
        EXPECT_EQ(core.VnxObj_typ_v1(&gl01), OBJTP_VESSEL) << "the guard still resumes and answers";

        ASSERT_TRUE(VirtualFree(page, kPage, MEM_DECOMMIT));
    }
    EXPECT_TRUE(Log().empty()) << "no request under an unreadable vessel is recorded";
}

// The exceptions a read can raise, each raised inside a guarded step, resume
// the step's caller; an exception of another kind goes on to the handlers after
// the guard (here one that lets the step go on).
constexpr DWORD kNotice = 0x2000F00Du;   // an application's own informational code

LONG CALLBACK ContinueNotice(EXCEPTION_POINTERS* info) {
    return info->ExceptionRecord->ExceptionCode == kNotice ? EXCEPTION_CONTINUE_EXECUTION
                                                          : EXCEPTION_CONTINUE_SEARCH;
}

TEST(FaultGuardExceptions, EveryReadFaultEndsTheStepAndNothingElse) {
    struct Case {
        DWORD code;
        bool endsTheStep;
    };
    const Case cases[] = {
        {EXCEPTION_ACCESS_VIOLATION, true},
        {EXCEPTION_IN_PAGE_ERROR, true},
        {STATUS_GUARD_PAGE_VIOLATION, true},
        {EXCEPTION_DATATYPE_MISALIGNMENT, true},
        {kNotice, false},
    };
    varx::FaultGuardScope scope;
    PVOID after = AddVectoredExceptionHandler(0, ContinueNotice);
    ASSERT_NE(after, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        volatile bool finished = false, faulted = false;
        auto step = [&](std::size_t) {
            RaiseException(c.code, 0, 0, nullptr);
            finished = true;
        };
        auto onFault = [&](std::size_t) { faulted = true; };
        varx::RunGuarded(1, step, onFault);
        EXPECT_EQ(faulted, c.endsTheStep);
        EXPECT_EQ(finished, !c.endsTheStep);
    }
    RemoveVectoredExceptionHandler(after);
}

// The guard's handler goes with its library even after it resumed a step: once
// the core that resumed from a fault is unloaded, the process's next exception
// goes to the handlers that remain, not into the unloaded library (where the
// process ended).
TEST_F(UnreadablePages, AfterTheCoreResumedAndWasUnloadedTheNextExceptionFindsNoHandlerOfIt) {
    char* page = Commit(PAGE_NOACCESS);
    ASSERT_NE(page, nullptr);
    const OBJHANDLE handle = page;
    ASSERT_EQ(core.VnxObj_typ_v1(&handle), OBJTP_INVALID) << "the host's read faulted and the core resumed";
    core.Unload();
    PVOID after = AddVectoredExceptionHandler(0, ContinueNotice);
    ASSERT_NE(after, nullptr);
    volatile bool continued = false;
    RaiseException(kNotice, 0, 0, nullptr);
    continued = true;
    RemoveVectoredExceptionHandler(after);
    EXPECT_TRUE(continued);
    ASSERT_TRUE(core.Load()) << "for the fixture's teardown";
}

}  // namespace
