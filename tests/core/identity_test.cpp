// Version and object-type queries, the fault guard, the export list and the
// library's load and unload.
#include "core_library.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

#ifndef _WIN32
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace testsupport;

namespace {

class Identity : public CoreTest {};

TEST_F(Identity, VersionTextFollowsTheBufferProtocol) {
    struct Case { unsigned capacity; bool copied; } cases[] = {{24, true}, {100, true}, {23, false}, {0, false}};
    for (const Case& c : cases) {
        char buffer[128];
        std::memset(buffer, '#', sizeof buffer);
        unsigned size = c.capacity;
        ASSERT_TRUE(core.VnxGet_ver_v1("ModA", c.capacity ? buffer : nullptr, &size));
        EXPECT_EQ(size, 24u);
        if (c.copied) EXPECT_STREQ(buffer, "Varx v2.1 - Apr  8 2018");
        else EXPECT_EQ(buffer[0], '#');
    }
}

TEST_F(Identity, VersionQueriesAreLoggedOncePerModule) {
    char buffer[64];
    for (const char* who : {"A", "A", "B"}) {
        unsigned size = sizeof buffer;
        ASSERT_TRUE(core.VnxGet_ver_v1(who, buffer, &size));
    }
    EXPECT_EQ(Log(), (std::vector<Activity>{{"B", 'V', true, "*", "*", "*"}, {"A", 'V', true, "*", "*", "*"}}));
    unsigned size = sizeof buffer;
    EXPECT_FALSE(core.VnxGet_ver_v1(nullptr, buffer, &size));
    EXPECT_FALSE(core.VnxGet_ver_v1("A", buffer, nullptr));
}

TEST_F(Identity, ObjectTypeNeverFaults) {
    OBJHANDLE gone = simCreateVessel("gone");
    simDeleteObject(gone);
    OBJHANDLE star = simCreateObject(OBJTP_STAR, "Sun"), base = simCreateObject(OBJTP_SURFBASE, "Pad");
    OBJHANDLE null = nullptr;
    EXPECT_EQ(core.VnxObj_typ_v1(&gl01), OBJTP_VESSEL);
    EXPECT_EQ(core.VnxObj_typ_v1(&earth), OBJTP_PLANET);
    EXPECT_EQ(core.VnxObj_typ_v1(&star), OBJTP_STAR);
    EXPECT_EQ(core.VnxObj_typ_v1(&base), OBJTP_SURFBASE);
    EXPECT_EQ(core.VnxObj_typ_v1(&gone), OBJTP_INVALID) << "the host's read of a deleted record faults";
    EXPECT_EQ(core.VnxObj_typ_v1(&null), OBJTP_INVALID);
    EXPECT_EQ(core.VnxObj_typ_v1(nullptr), OBJTP_INVALID);
    // An unreadable address of a handle: a deleted record's own address.
    EXPECT_EQ(core.VnxObj_typ_v1(static_cast<const OBJHANDLE*>(gone)), OBJTP_INVALID);
    EXPECT_TRUE(Log().empty());
    simDeleteObject(star);
    simDeleteObject(base);
}

// A handle whose record reads as a live vessel's but whose interface faults
// (a newer object at a stale address): the name look-up that the log makes
// faults under the guard, and the handle counts as no vessel for every request.
TEST_F(Identity, AVesselWhoseNameFaultsIsNoVessel) {
    OBJHANDLE broken = simCreateVessel("Broken");
    int value = 7;
    ASSERT_TRUE(core.VnxPut_int_v1("A", "held", &value, broken));
    ASSERT_TRUE(core.VnxRst_log_v1());
    ASSERT_TRUE(simBreakVesselInterface(broken));
    EXPECT_FALSE(core.VnxPut_int_v1("A", "new", &value, broken));
    EXPECT_FALSE(core.VnxGet_int_v1("B", "A", "held", &value, broken));
    EXPECT_FALSE(core.VnxDel_any_v1("A", "held", broken));
    EXPECT_EQ(Log(), std::vector<Activity>{}) << "no entry can name the vessel";
    EXPECT_EQ(core.VnxObj_typ_v1(&broken), OBJTP_VESSEL) << "the type query alone reads no interface";
    simDeleteObject(broken);
}

TEST_F(Identity, UnloadAndReloadStartsEmpty) {
    int i = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("A", "x", &i, gl01));
    static int payload;
    ASSERT_TRUE(core.VnxPut_VxStruct_v1("A", "s", reinterpret_cast<VxStruct*>(&payload), gl01));
    ASSERT_EQ(FindAll().size(), 2u);
    core.Unload();
    ASSERT_TRUE(core.Load());
    EXPECT_TRUE(FindAll().empty());
    EXPECT_EQ(Log(), (std::vector<Activity>{})) << "only what was recorded since (the reader's own is left out)";
    EXPECT_TRUE(core.VnxPut_VxStruct_v1("A", "s", nullptr, gl01)) << "the permanent key went with the unload";
}

#ifndef _WIN32
// The Windows build checks its export table with objdump (tests/windows).
std::set<std::string> DefinedExports(const std::string& path) {
    std::set<std::string> names;
    std::string command = std::string(VARX_NM) + " -D --defined-only " + path;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        char address[64], type[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3) names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(CoreExports, AreExactlyTheInterface) {
    // The list in the client header, and nothing else.
#define VARX_EXPORT_NAME(name, result, parameters) #name,
    const std::set<std::string> expected = {VNX_EXPORTS(VARX_EXPORT_NAME)};
#undef VARX_EXPORT_NAME
    std::set<std::string> exported = DefinedExports(CorePath());
    EXPECT_EQ(exported, expected);
}
#endif

#ifndef _WIN32
// A fault outside any guarded call is the process's own: it must end the process
// as it would without the core, after guarded calls have run and across an unload
// and reload, and never loop in the guard's handler (the alarm ends that).
void FaultAfterGuardedCalls() {
    alarm(20);
    CoreLibrary core;
    for (int round = 0; round < 2; ++round) {
        if (!core.Load()) std::_Exit(3);
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        const OBJHANDLE unreadable = page;
        if (core.VnxObj_typ_v1(&unreadable) != OBJTP_INVALID) std::_Exit(4);   // recovered inside the guard
        if (round == 0) core.Unload();
        else *static_cast<volatile int*>(page) = 1;   // outside it
    }
    std::_Exit(0);
}

bool KilledByTheFault(int status) {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer's handler, the one before ours, reports the fault and exits
    // with its own status.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 66) return true;
#endif
    if (!WIFSIGNALED(status)) return false;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's handler, the one before ours, reports the fault and aborts.
    if (WTERMSIG(status) == SIGABRT) return true;
#endif
    return WTERMSIG(status) == SIGSEGV;
}

// The same for a fault signal that was sent, not raised by an access: a module's
// raise(SIGSEGV) or kill, which no retry brings back.
void SentFaultAfterGuardedCalls(bool byKill) {
    alarm(20);
    CoreLibrary core;
    if (!core.Load()) std::_Exit(3);
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const OBJHANDLE unreadable = page;
    if (core.VnxObj_typ_v1(&unreadable) != OBJTP_INVALID) std::_Exit(4);
    if (byKill) kill(getpid(), SIGSEGV);
    else raise(SIGSEGV);
    std::_Exit(0);
}

using FaultGuardDeathTest = ::testing::Test;

TEST_F(FaultGuardDeathTest, AFaultOutsideAGuardedCallEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FaultAfterGuardedCalls(), KilledByTheFault, "");
}

TEST_F(FaultGuardDeathTest, AFaultSignalSentOutsideAGuardedCallEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SentFaultAfterGuardedCalls(false), KilledByTheFault, "") << "raise";
    EXPECT_EXIT(SentFaultAfterGuardedCalls(true), KilledByTheFault, "") << "kill";
}

// A host (or a sanitizer) may handle faults first and hand them on to the
// handler it found, with every signal blocked meanwhile. The guard's recovery
// must leave the signals as they were at the fault, or the next fault, even a
// guarded one, would end the process.
struct sigaction g_coreHandler;
void ChainingHandler(int sig, siginfo_t* info, void* context) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    g_coreHandler.sa_sigaction(sig, info, context);
}

// Installs ChainingHandler over the core's guard, keeping the guard's in g_coreHandler.
void InstallChainingHandler() {
    struct sigaction chaining {};
    chaining.sa_sigaction = ChainingHandler;
    chaining.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&chaining.sa_mask);
    sigaction(SIGSEGV, &chaining, &g_coreHandler);
}

void GuardedFaultsUnderAChainingHandler() {
    alarm(20);
    CoreLibrary core;
    if (!core.Load()) std::_Exit(3);
    InstallChainingHandler();
    if (!(g_coreHandler.sa_flags & SA_SIGINFO)) std::_Exit(4);
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const OBJHANDLE unreadable = page;
    for (int i = 0; i < 3; ++i)
        if (core.VnxObj_typ_v1(&unreadable) != OBJTP_INVALID) std::_Exit(5);
    std::_Exit(0);
}

TEST_F(FaultGuardDeathTest, GuardedFaultsRecoverUnderAHandlerThatBlocksSignals) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(GuardedFaultsUnderAChainingHandler(), ::testing::ExitedWithCode(0), "");
}

// A handler installed over the guard's after the core loaded (a host's, a crash
// reporter's) must not take the guarded faults: requests on a stale handle still
// answer 0 or false, and the process goes on. The faults that are not the guard's
// go to the newcomer. Each case runs in a child, which exits 0 when every request
// was refused, 42 from the newcomer's handler.
void ExitFromTheNewcomer(int) { std::_Exit(42); }

void InstallTheNewcomer(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
}

struct ReplacedCase {
    const char* name;
    bool readLiveFirst;       // the core read the vessel live before the newcomer came
    bool enumerateBetween;    // an enumeration started after the newcomer came
    bool faultOutside;        // then a fault outside any guarded call
    int exitCode;
};

void StaleRequestsAfterANewcomer(const ReplacedCase& c) {
    alarm(20);
    CoreLibrary core;
    if (!core.Load()) std::_Exit(3);
    OBJHANDLE kept = simCreateVessel("Kept"), gone = simCreateVessel("Gone");
    int value = 7;
    if (!core.VnxPut_int_v1("A", "x", &value, kept)) std::_Exit(4);
    if (c.readLiveFirst && !core.VnxPut_int_v1("A", "x", &value, gone)) std::_Exit(4);
    InstallTheNewcomer(ExitFromTheNewcomer);
    simDeleteObject(gone);
    if (c.enumerateBetween) {
        char type = 0, mod[64], var[64];
        unsigned ms = sizeof mod, vs = sizeof var;
        OBJHANDLE where = nullptr;
        int index = 0;
        core.VnxFind_v1(&type, mod, &ms, var, &vs, &where, &index, "B", "A", "nothing", kept, false);
    }
    int out = 0;
    if (core.VnxGet_int_v1("B", "A", "x", &out, gone)) std::_Exit(5);
    if (core.VnxPut_int_v1("A", "y", &value, gone)) std::_Exit(5);
    if (core.VnxDel_any_v1("A", "x", gone)) std::_Exit(5);
    if (core.VnxObj_typ_v1(&gone) != OBJTP_INVALID) std::_Exit(5);
    if (!core.VnxGet_int_v1("B", "A", "x", &out, kept) || out != 7) std::_Exit(6);
    if (c.faultOutside) *static_cast<volatile int*>(static_cast<void*>(gone)) = 1;
    std::_Exit(0);
}

TEST_F(FaultGuardDeathTest, AHandlerInstalledOverTheGuardDoesNotDisarmIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ReplacedCase cases[] = {
        {"a vessel the core never read live", false, false, false, 0},
        {"a vessel read live before, an enumeration since", true, true, false, 0},
        {"then a fault outside the guard reaches the newcomer", false, false, true, 42},
    };
    for (const ReplacedCase& c : cases)
        EXPECT_EXIT(StaleRequestsAfterANewcomer(c), ::testing::ExitedWithCode(c.exitCode), "") << c.name;
}

// A newcomer that chains to the handler it found (the guard's) gets the guard's
// back on top of it; a fault outside a guarded call then goes round once, to the
// newcomer and back, and on to what was there before the core (the default
// action here), never in a loop.
void UnguardedFaultUnderAChainingNewcomer() {
    alarm(20);
    CoreLibrary core;
    if (!core.Load()) std::_Exit(3);
    InstallChainingHandler();
    OBJHANDLE gone = simCreateVessel("Gone");
    simDeleteObject(gone);
    if (core.VnxObj_typ_v1(&gone) != OBJTP_INVALID) std::_Exit(5);   // puts the guard's back on top
    *static_cast<volatile int*>(static_cast<void*>(gone)) = 1;
    std::_Exit(0);
}

TEST_F(FaultGuardDeathTest, AnUnguardedFaultUnderAChainingNewcomerEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(UnguardedFaultUnderAChainingNewcomer(), KilledByTheFault, "");
}
#endif

// The core serves the simulation thread only (the thread that loaded it): a call
// from any other is refused and changes nothing, since nothing in the core locks.
TEST_F(Identity, CallsFromAnotherThreadAreRefused) {
    int value = 7, out = 0;
    bool put = true, got = true;
    int type = -1;
    std::thread other([&] {
        put = core.VnxPut_int_v1("A", "x", &value, gl01);
        got = core.VnxGet_int_v1("R", "A", "x", &out, gl01);
        type = core.VnxObj_typ_v1(&gl01);
    });
    other.join();
    EXPECT_FALSE(put);
    EXPECT_FALSE(got);
    EXPECT_EQ(type, OBJTP_INVALID);
    EXPECT_TRUE(FindAll().empty()) << "the refused put stored nothing";
    EXPECT_EQ(Log(), (std::vector<Activity>{})) << "and recorded nothing";
    EXPECT_TRUE(core.VnxPut_int_v1("A", "x", &value, gl01)) << "the simulation thread is served";
}

TEST_F(Identity, ObjectTypeReadsAHandleAtAnyAlignment) {
    alignas(16) unsigned char block[2 * sizeof(OBJHANDLE)];
    for (std::size_t offset = 0; offset < sizeof(OBJHANDLE); ++offset) {
        std::memcpy(block + offset, &gl01, sizeof gl01);
        EXPECT_EQ(core.VnxObj_typ_v1(reinterpret_cast<const OBJHANDLE*>(block + offset)), OBJTP_VESSEL) << offset;
    }
}

TEST(CoreLifetime, LibraryReallyUnloads) {
    // A library pinned in memory keeps its state across dlclose and dlopen.
    OBJHANDLE v = simCreateVessel("Pin");
    for (int round = 0; round < 3; ++round) {
        CoreLibrary core;
        ASSERT_TRUE(core.Load());
        int out = 0, value = round + 1;
        EXPECT_FALSE(core.VnxGet_int_v1("r", "A", "x", &out, v)) << "round " << round << " saw an old store";
        ASSERT_TRUE(core.VnxPut_int_v1("A", "x", &value, v));
        core.Unload();
    }
    simDeleteObject(v);
}

}  // namespace
