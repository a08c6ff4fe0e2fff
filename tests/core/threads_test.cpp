// The core serves the simulation thread only (the thread that loaded it): a call
// from any other is refused, records nothing and changes nothing, since nothing
// in the core locks. make test-tsan runs these under ThreadSanitizer, which also
// holds the refused calls to touching nothing the simulation thread uses.
#include "core_library.h"

#include <atomic>
#include <cstring>
#include <thread>

using namespace testsupport;

struct VxStruct { int unused; };
struct VxBase { int unused; };

namespace {

class Threads : public CoreTest {
protected:
    // What the simulation thread does in one round: puts, gets, a delete, a
    // whole enumeration and a whole log reading.
    void SimulationRound(int round) {
        const int i = round;
        const double d = round * 0.5;
        const char* texts[] = {"short", "a somewhat longer text"};
        ASSERT_TRUE(core.VnxPut_int_v1("Sim", "count", &i, gl01));
        ASSERT_TRUE(core.VnxPut_double_v1("Sim", "rate", &d, gl02));
        ASSERT_TRUE(core.VnxPut_c_str_v1("Sim", "phase", texts[round % 2], gl01));
        ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("Sim", "body", &earth, gl01));
        int out = 0;
        ASSERT_TRUE(core.VnxGet_int_v1("Reader", "Sim", "count", &out, gl01));
        ASSERT_EQ(out, round);
        char text[64];
        unsigned size = sizeof text;
        ASSERT_TRUE(core.VnxGet_c_str_v1("Reader", "Sim", "phase", text, &size, gl01));
        ASSERT_STREQ(text, texts[round % 2]);
        if (round % 3 == 0) {
            ASSERT_TRUE(core.VnxDel_any_v1("Sim", "rate", gl02));
        }
        if (round % 7 == 0) {
            ASSERT_TRUE(core.VnxRst_log_v1());
        }
        ASSERT_FALSE(FindAll().empty());
        Log();
    }
};

// Every export, with arguments that the simulation thread would have served
// (most of them change the store or the log), from another thread while the
// simulation thread works. Each refused call leaves the caller's outputs as they
// were; the store and the log end exactly as the simulation thread's work alone
// leaves them.
TEST_F(Threads, AnotherThreadCallingEveryExportConcurrentlyIsRefusedAndChangesNothing) {
    static VxStruct shared;
    static VxBase base;
    ASSERT_TRUE(core.VnxPut_VxStruct_v1("Sim", "status", &shared, gl01));

    std::atomic<bool> started{false}, done{false};
    long served = 0, outputsTouched = 0, rounds = 0;
    std::thread other([&] {
        const int i = 99;
        const bool b = true;
        const double d = 9.5;
        const VECTOR3 v3{{1, 2, 3}};
        const MATRIX3 m3{};
        const MATRIX4 m4{};
        do {
            // Every bool export: true would be a call served.
            const bool results[] = {
                core.VnxPut_int_v1("Intruder", "i", &i, gl01),
                core.VnxPut_bool_v1("Intruder", "b", &b, gl01),
                core.VnxPut_double_v1("Intruder", "d", &d, gl01),
                core.VnxPut_VECTOR3_v1("Intruder", "v", &v3, gl01),
                core.VnxPut_MATRIX3_v1("Intruder", "m3", &m3, gl01),
                core.VnxPut_MATRIX4_v1("Intruder", "m4", &m4, gl01),
                core.VnxPut_OBJHANDLE_v1("Intruder", "h", &earth, gl01),
                core.VnxPut_c_str_v1("Sim", "phase", "overwritten", gl01),
                core.VnxPut_VxStruct_v1("Intruder", "s", &shared, gl01),
                core.VnxPut_VxBase_v1("Intruder", "y", &base, gl01),
                core.VnxDel_any_v1("Sim", "count", gl01),
                core.VnxRst_log_v1(),
            };
            for (bool r : results) served += r;

            // The exports with outputs: each output keeps what it held.
            int outInt = -1;
            bool outBool = false;
            double outDouble = -1;
            VECTOR3 outV3{{-1, -1, -1}};
            MATRIX3 outM3{};
            MATRIX4 outM4{};
            OBJHANDLE outHandle = nullptr;
            VxStruct* outStruct = nullptr;
            VxBase* outBase = nullptr;
            served += core.VnxGet_int_v1("Intruder", "Sim", "count", &outInt, gl01);
            served += core.VnxGet_bool_v1("Intruder", "Sim", "count", &outBool, gl01);
            served += core.VnxGet_double_v1("Intruder", "Sim", "rate", &outDouble, gl02);
            served += core.VnxGet_VECTOR3_v1("Intruder", "Sim", "v", &outV3, gl01);
            served += core.VnxGet_MATRIX3_v1("Intruder", "Sim", "m3", &outM3, gl01);
            served += core.VnxGet_MATRIX4_v1("Intruder", "Sim", "m4", &outM4, gl01);
            served += core.VnxGet_OBJHANDLE_v1("Intruder", "Sim", "body", &outHandle, gl01);
            served += core.VnxGet_VxStruct_v1("Intruder", "Sim", "status", &outStruct, gl01);
            served += core.VnxGet_VxBase_v1("Intruder", "Sim", "status", &outBase, gl01);
            outputsTouched += outInt != -1 || outBool || outDouble != -1 || outV3.x != -1 || outHandle != nullptr ||
                              outStruct != nullptr || outBase != nullptr;

            char text[64], module[64], variable[64], requester[64], vessel[64], version[64];
            std::memset(text, '#', sizeof text);
            std::memset(module, '#', sizeof module);
            std::memset(variable, '#', sizeof variable);
            std::memset(requester, '#', sizeof requester);
            std::memset(vessel, '#', sizeof vessel);
            std::memset(version, '#', sizeof version);
            unsigned textSize = 64, moduleSize = 64, variableSize = 64, requesterSize = 64, vesselSize = 64,
                     versionSize = 64;
            char type = '?', kind = '?';
            bool success = false;
            OBJHANDLE where = nullptr;
            int index = 0, cursor = 0;
            served += core.VnxGet_c_str_v1("Intruder", "Sim", "phase", text, &textSize, gl01);
            served += core.VnxFind_v1(&type, module, &moduleSize, variable, &variableSize, &where, &index, "Intruder",
                                      "*", "*", nullptr, false);
            served += core.VnxGet_log_v1(&kind, requester, &requesterSize, module, &moduleSize, variable,
                                         &variableSize, vessel, &vesselSize, &success, &cursor, "Intruder", false);
            served += core.VnxGet_ver_v1("Intruder", version, &versionSize);
            served += core.VnxObj_typ_v1(&gl01) != OBJTP_INVALID;
            outputsTouched += text[0] != '#' || module[0] != '#' || variable[0] != '#' || requester[0] != '#' ||
                              vessel[0] != '#' || version[0] != '#' || textSize != 64 || moduleSize != 64 ||
                              variableSize != 64 || requesterSize != 64 || vesselSize != 64 || versionSize != 64 ||
                              type != '?' || kind != '?' || success || where != nullptr || index != 0 || cursor != 0;
            ++rounds;
            started = true;
        } while (!done);
    });
    while (!started) std::this_thread::yield();
    for (int round = 0; round < 200 && !HasFatalFailure(); ++round) SimulationRound(round);
    done = true;
    other.join();

    EXPECT_EQ(served, 0) << "calls served out of " << rounds << " rounds";
    EXPECT_EQ(outputsTouched, 0);
    const std::vector<Variable> variables = FindAll();
    const std::vector<Activity> log = Log();

    // The same work on a fresh core, alone.
    core.Unload();
    ASSERT_TRUE(core.Load());
    ASSERT_TRUE(core.VnxPut_VxStruct_v1("Sim", "status", &shared, gl01));
    for (int round = 0; round < 200 && !HasFatalFailure(); ++round) SimulationRound(round);
    EXPECT_EQ(variables, FindAll());
    EXPECT_EQ(log, Log());
}

}  // namespace
