// The link's engine between server threads and the simulation thread (the test's
// own thread plays the simulation thread), on a fake store. Run under
// ThreadSanitizer by make test-tsan (label "threads").
#include "engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

namespace {

using vlink::Clock;
using vlink::Engine;
using vlink::Snapshot;

// A store of doubles on two vessels, which the test changes between steps.
class FakeSource : public vlink::Source {
public:
    // One variable of the fake store. The vessel number serves as the handle and also gives the
    // vessel its name, so 2 becomes "V2".
    struct Var {
        std::uintptr_t vessel;
        std::string module, name;
        double value;
    };
    // Set keeps these sorted by vessel and then name, and Read hands them out in this order. A
    // test that assigns the vector directly has to write it in order itself.
    std::vector<Var> vars;
    std::vector<vlink::LogEntry> newLog;   // handed out at the next read
    // A plain int will do, because the tests look at it on the same thread that makes the steps.
    int reads = 0;
    std::thread::id readBy;

    // Builds the vessel table as it goes: a linear search finds the variable's vessel by handle,
    // and a vessel not met before is appended. Variables on vessels 1, 1, 2 give the table {1, 2}
    // and the indices 0, 0, 1. Nothing is cleared first, so a snapshot that already holds
    // variables keeps them.
    void Read(Snapshot* into) override {
        ++reads;
        readBy = std::this_thread::get_id();
        for (const Var& v : vars) {
            std::uint32_t i = 0;
            while (i < into->vessels.size() && into->vessels[i].handle != v.vessel) ++i;
            if (i == into->vessels.size()) into->vessels.push_back({v.vessel, true, "V" + std::to_string(v.vessel)});
            vlink::Variable var;
            var.vessel = i;
            var.module = v.module;
            var.name = v.name;
            var.value.type = 'd';
            // The double goes in as its raw bytes, so two values that compare equal as numbers can
            // still differ here, as 0.0 and -0.0 do.
            std::memcpy(var.value.Resize(sizeof v.value), &v.value, sizeof v.value);
            into->variables.push_back(var);
        }
    }
    void ReadNewLog(std::vector<vlink::LogEntry>* into, bool* restarted) override {
        *restarted = false;
        *into = std::move(newLog);
        // A moved-from vector is valid but its content is unspecified; clearing it makes sure that
        // no entry is handed out twice.
        newLog.clear();
    }
    // Changes the variable in place if that vessel has it, which cannot upset the order since the
    // value is no part of the sort key. Otherwise it adds the variable under module "M" and sorts
    // again; with one module for all, vessel and name are key enough.
    void Set(const std::string& name, double value, std::uintptr_t vessel = 1) {
        for (Var& v : vars)
            if (v.name == name && v.vessel == vessel) {
                v.value = value;
                return;
            }
        vars.push_back({vessel, "M", name, value});
        std::sort(vars.begin(), vars.end(),
                  [](const Var& a, const Var& b) { return std::tie(a.vessel, a.name) < std::tie(b.vessel, b.name); });
    }
    // Unlike Set, this takes no vessel: the name goes from every vessel that has it, and an
    // unknown name changes nothing.
    void Remove(const std::string& name) {
        vars.erase(std::remove_if(vars.begin(), vars.end(), [&](const Var& v) { return v.name == name; }), vars.end());
    }
};

// The reverse of the copy in FakeSource::Read. The type is not checked, so the value must hold at
// least the bytes of a double; memcpy spares it any demand on their alignment.
double ValueOf(const vlink::Variable& v) {
    double d;
    std::memcpy(&d, v.value.Bytes(), sizeof d);
    return d;
}

// Waits (without a time limit: the test's own timeout is the limit) until n
// jobs are queued.
void AwaitWaiting(const Engine& engine, std::size_t n) {
    while (engine.Waiting() < n) std::this_thread::yield();
}

// Gives each test a started engine, a store and a clock moved by hand. Tests that need other
// options make an engine of their own and step that one with the same store.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Start(); }
    // One post-step at a time a period apart, so that a 20 Hz stream is due
    // at every one.
    void Step() {
        // A 20 Hz stream has a period of 50 ms, so 100 ms puts the next snapshot past due whatever
        // the real clock does.
        now += std::chrono::milliseconds(100);
        engine.Step(time += 0.1, now, source);
    }
    Engine engine;
    FakeSource source;
    // Two separate times: this one paces the streams and starts at the real clock, while the
    // simulation time below starts at 0 and is passed along with each step.
    Clock::time_point now = Clock::now();
    double time = 0;
};

// ---- Queueing ------------------------------------------------------------------------

TEST_F(EngineTest, JobsRunOnTheSimulationThreadOnlyInsideStepsAndAtMostAFewAStep) {
    Engine::Options options;
    options.jobsPerStep = 3;
    Engine small(options);
    small.Start();
    const std::thread::id sim = std::this_thread::get_id();
    std::atomic<int> ran{0};
    // Set by the job rather than checked there; the test looks at it once all the calls are in.
    std::atomic<bool> elsewhere{false};
    std::vector<std::future<Engine::Outcome>> calls;
    for (int i = 0; i < 5; ++i)
        calls.push_back(std::async(std::launch::async, [&] {
            // Call blocks until the job has an outcome, so each one needs a thread of its own.
            // Without std::launch::async a call could be deferred to get(), and would then never
            // be queued for the steps.
            return small.Call(
                [&] {
                    if (std::this_thread::get_id() != sim) elsewhere = true;
                    ++ran;
                },
                std::chrono::hours(1));
        }));
    // All five must be queued before the first step, or the counts would depend on how the threads
    // start. With three jobs a step, the first step runs 3 and the second the remaining 2.
    AwaitWaiting(small, 5);
    EXPECT_EQ(ran.load(), 0) << "nothing runs before a step";
    small.Step(0.1, Clock::now(), source);
    EXPECT_EQ(ran.load(), 3);
    small.Step(0.2, Clock::now(), source);
    EXPECT_EQ(ran.load(), 5);
    for (auto& c : calls) EXPECT_EQ(c.get(), Engine::Outcome::kDone);
    EXPECT_FALSE(elsewhere.load());
}

TEST_F(EngineTest, AJobThatTimesOutIsWithdrawnAndNeverRunsLate) {
    std::atomic<bool> ran{false};
    std::atomic<bool> queued{false};
    auto call = std::async(std::launch::async, [&] {
        queued = true;
        // No step is made while this call waits, so it can end in no way but the timeout.
        return engine.Call([&] { ran = true; }, std::chrono::milliseconds(1));
    });
    // Getting the result first puts both steps after the withdrawal; a job still in the queue
    // would run in them and set the flag.
    EXPECT_EQ(call.get(), Engine::Outcome::kTimedOut);
    ASSERT_TRUE(queued.load());
    Step();
    Step();
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(engine.Waiting(), 0u) << "the withdrawn job is dropped";
}

TEST_F(EngineTest, AFullQueueRefusesMore) {
    Engine::Options options;
    options.maxQueued = 2;
    Engine small(options);
    small.Start();
    std::vector<std::future<Engine::Outcome>> calls;
    for (int i = 0; i < 2; ++i)
        calls.push_back(std::async(std::launch::async, [&] { return small.Call([] {}, std::chrono::hours(1)); }));
    AwaitWaiting(small, 2);
    // Made on the test's own thread, so it has to come back at once: were it queued, the step that
    // could run it would never be reached.
    EXPECT_EQ(small.Call([] {}, std::chrono::hours(1)), Engine::Outcome::kBusy);
    // One step must finish both jobs, since no other follows. This relies on the default
    // jobsPerStep being at least 2.
    small.Step(0.1, Clock::now(), source);
    for (auto& c : calls) EXPECT_EQ(c.get(), Engine::Outcome::kDone);
}

// Pausing and stopping refuse what waits, and everything after, so that nothing
// runs later.
struct RefusalCase {
    const char* name;
    bool pause;   // else stop
    Engine::Outcome outcome;
};
// A case prints as its name (CTest's list of tests shows it, not its bytes).
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's engine and store with a case as parameter, so the same test body serves both
// pausing and stopping.
class EngineRefusalTest : public EngineTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EngineRefusalTest, WaitingEditsAreRefusedAndNeverRun) {
    const RefusalCase& c = GetParam();
    std::atomic<int> ran{0};
    std::vector<std::future<Engine::Outcome>> calls;
    for (int i = 0; i < 3; ++i)
        calls.push_back(
            std::async(std::launch::async, [&] { return engine.Call([&] { ++ran; }, std::chrono::hours(1)); }));
    AwaitWaiting(engine, 3);
    if (c.pause) engine.SetPaused(true, time, source);
    else engine.Stop();
    // The calls were given an hour, so get() returning promptly shows that the refusal itself
    // wakes the waiting threads.
    for (auto& call : calls) EXPECT_EQ(call.get(), c.outcome);
    EXPECT_EQ(engine.Call([&] { ++ran; }, std::chrono::hours(1)), c.outcome) << "refused at once";
    // Steps are made on the paused or stopped engine too, to show that no refused job was left
    // behind in the queue.
    Step();
    Step();
    EXPECT_EQ(ran.load(), 0);
}

// The case's name becomes the end of the test's name, so it must be unique among the cases and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EngineRefusalTest,
                         ::testing::Values(RefusalCase{"pause", true, Engine::Outcome::kPaused},
                                           RefusalCase{"stop", false, Engine::Outcome::kStopped}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EngineTest, PausingPublishesASnapshotMarkedPausedAndResumingTakesJobsAgain) {
    source.Set("A", 1);
    engine.SetPaused(true, 5.0, source);
    // Nobody steps the engine here, so a read that needed a step would sit out the whole hour. The
    // frame comes from SetPaused, which was given the time 5.0 and the source to read.
    auto frame = engine.FreshFrame(std::chrono::hours(1));   // answered at once while paused
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->paused);
    EXPECT_EQ(frame->time, 5.0);
    ASSERT_EQ(frame->snapshot->variables.size(), 1u);
    // Resuming has to come before the call below, which would otherwise be refused as paused.
    engine.SetPaused(false, 5.0, source);
    auto call = std::async(std::launch::async, [&] { return engine.Call([] {}, std::chrono::hours(1)); });
    AwaitWaiting(engine, 1);
    Step();
    EXPECT_EQ(call.get(), Engine::Outcome::kDone);
}

// ---- Cost with no client ------------------------------------------------------------------

TEST_F(EngineTest, WithNothingAskedAStepReadsNothing) {
    source.Set("A", 1);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(source.reads, 0);
    // A new stream is due at the very next step, so one step is enough to raise the count from 0
    // to 1.
    const int id = engine.Subscribe(20);
    Step();
    EXPECT_EQ(source.reads, 1);
    engine.Unsubscribe(id);
    Step();
    Step();
    EXPECT_EQ(source.reads, 1) << "the last stream gone, steps read nothing again";
}

TEST_F(EngineTest, AFreshFrameIsTakenOnTheSimulationThreadForAWaitingRead) {
    source.Set("A", 7);
    auto read = std::async(std::launch::async, [&] { return engine.FreshFrame(std::chrono::hours(1)); });
    // There is no stream in this test, so only the waiting read can make a step read the store.
    // The loop needs no count of steps because the read may ask at any moment.
    while (source.reads == 0) {
        // Steps until the read's wish has been seen; a step before it reads nothing.
        Step();
        std::this_thread::yield();
    }
    auto frame = read.get();
    ASSERT_TRUE(frame);
    EXPECT_EQ(source.readBy, std::this_thread::get_id());
    ASSERT_EQ(frame->snapshot->variables.size(), 1u);
    EXPECT_EQ(ValueOf(frame->snapshot->variables[0]), 7);
}

TEST_F(EngineTest, AtMostFourStreams) {
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(engine.Subscribe(20));
    for (int id : ids) EXPECT_NE(id, 0);
    // An id of 0 means refused, which is why the four before it are checked against 0.
    // Unsubscribing one frees its place for another.
    EXPECT_EQ(engine.Subscribe(20), 0);
    engine.Unsubscribe(ids[0]);
    EXPECT_NE(engine.Subscribe(20), 0);
}

TEST_F(EngineTest, StreamsAreSnapshottedAtTheFastestStreamsRate) {
    engine.Subscribe(5);
    engine.Subscribe(10);
    source.Set("A", 1);
    for (int i = 0; i < 100; ++i) {
        now += std::chrono::milliseconds(10);   // 100 steps a second, for one second
        engine.Step(time += 0.01, now, source);
    }
    // One second at 10 Hz makes 10 snapshots, give or take one at the ends. Serving the two
    // streams separately would make about 15, and following the slower one about 5.
    EXPECT_GE(source.reads, 9);
    EXPECT_LE(source.reads, 11);
}

TEST_F(EngineTest, ASlowStreamNeverHoldsBackAFasterOne) {
    // A period of ten seconds: if the next snapshot stayed due at the slow stream's time, the fast
    // stream below would get nothing in its first second.
    const int slow = engine.Subscribe(0.1);
    source.Set("A", 1);
    // Moves the clock on by 100 steps of 10 ms.
    auto second = [&] {
        for (int i = 0; i < 100; ++i) {
            now += std::chrono::milliseconds(10);
            engine.Step(time += 0.01, now, source);
        }
    };
    second();
    const int slowReads = source.reads;
    EXPECT_LE(slowReads, 1) << "one snapshot in the slow stream's first second";
    engine.Subscribe(10);
    second();
    EXPECT_GE(source.reads - slowReads, 9) << "the fast stream has its rate at once";
    engine.Unsubscribe(slow);
    const int before = source.reads;
    // The slow stream's leaving must not disturb the fast one's rate either.
    second();
    EXPECT_GE(source.reads - before, 9);
}

// ---- Snapshot and diff ------------------------------------------------------------------

struct DiffCase {
    // The vectors before and after are written in the store's order, by vessel and name, since
    // they are assigned without passing through Set.
    const char* name;
    std::vector<FakeSource::Var> before, after;
    std::vector<std::string> added, changed, removed;   // variable names (with vessel number when not 1)
};
void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

// Turns a variable into the text the cases use: "M/a" on vessel 1, "2:M/a" on vessel 2. The
// variable's vessel is an index into its own snapshot's table, so the snapshot passed must be the
// one it came from.
std::string Label(const Snapshot& s, const vlink::Variable& v) {
    const std::uintptr_t h = s.vessels[v.vessel].handle;
    return (h == 1 ? "" : std::to_string(h) + ":") + v.module + "/" + v.name;
}

class DiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffTest, FindsWhatWasAddedChangedAndRemoved) {
    const DiffCase& c = GetParam();
    FakeSource a, b;
    a.vars = c.before;
    b.vars = c.after;
    Snapshot before, after;
    // Each snapshot numbers its vessels from 0. In the case with another vessel, handle 1 before
    // and handle 2 after both have index 0, so Diff has to tell them apart by handle.
    a.Read(&before);
    b.Read(&after);
    std::vector<std::uint32_t> added, changed;
    std::vector<vlink::Removed> removed;
    vlink::Diff(before, after, &added, &changed, &removed);
    std::vector<std::string> got;
    // Added and changed variables come as indices into the later snapshot. Removed ones are not in
    // it, so they carry their vessel, module and name themselves.
    for (auto i : added) got.push_back(Label(after, after.variables[i]));
    EXPECT_EQ(got, c.added);
    got.clear();
    for (auto i : changed) got.push_back(Label(after, after.variables[i]));
    EXPECT_EQ(got, c.changed);
    got.clear();
    for (const auto& r : removed)
        got.push_back((r.vessel.handle == 1 ? "" : std::to_string(r.vessel.handle) + ":") + r.module + "/" + r.name);
    EXPECT_EQ(got, c.removed);
}

// In "added_in_the_middle", c moves from index 1 to 2 while its value goes from 3 to 4, and must
// still count as changed: variables are matched by key, not by position. In the last case the two
// zeros are equal as doubles but differ in the sign bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiffTest,
    ::testing::Values(
        DiffCase{"same", {{1, "M", "a", 1}, {1, "M", "b", 2}}, {{1, "M", "a", 1}, {1, "M", "b", 2}}, {}, {}, {}},
        DiffCase{"one_changed", {{1, "M", "a", 1}, {1, "M", "b", 2}}, {{1, "M", "a", 1}, {1, "M", "b", 3}}, {}, {"M/b"}, {}},
        DiffCase{"added_in_the_middle",
                 {{1, "M", "a", 1}, {1, "M", "c", 3}},
                 {{1, "M", "a", 1}, {1, "M", "b", 2}, {1, "M", "c", 4}},
                 {"M/b"}, {"M/c"}, {}},
        DiffCase{"removed_in_the_middle",
                 {{1, "M", "a", 1}, {1, "M", "b", 2}, {1, "M", "c", 3}},
                 {{1, "M", "a", 1}, {1, "M", "c", 3}}, {}, {}, {"M/b"}},
        DiffCase{"same_names_on_another_vessel_are_another_variable",
                 {{1, "M", "a", 1}},
                 {{2, "M", "a", 1}}, {"2:M/a"}, {}, {"M/a"}},
        DiffCase{"module_is_part_of_the_key", {{1, "M", "a", 1}}, {{1, "N", "a", 1}}, {"N/a"}, {}, {"M/a"}},
        DiffCase{"all_gone", {{1, "M", "a", 1}, {1, "M", "b", 1}}, {}, {}, {}, {"M/a", "M/b"}},
        DiffCase{"all_new", {}, {{1, "M", "a", 1}}, {"M/a"}, {}, {}},
        DiffCase{"negative_zero_is_a_change", {{1, "M", "a", 0.0}}, {{1, "M", "a", -0.0}}, {}, {"M/a"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ValueTest, ValuesCompareByTypeBytesAndText) {
    vlink::Value a, b;
    a.type = b.type = 's';
    a.text = "x";
    b.text = "y";
    EXPECT_NE(a, b);
    b.text = "x";
    EXPECT_EQ(a, b);
    b.type = 'o';
    EXPECT_NE(a, b) << "a retyped variable changed";
    vlink::Value h1, h2;   // a handle whose object's name is known, then not
    h1.type = h2.type = 'o';
    h1.Resize(sizeof(void*));
    h2.Resize(sizeof(void*));
    // Type and size are the same on both sides here; the name that became known is what must make
    // them differ.
    h1.named = true;
    h1.text = "GL-01";
    EXPECT_NE(h1, h2);
}

// ---- Feeds: per-stream merging, and slow streams ------------------------------------------

struct Seen {
    // Keyed by name alone, which is enough because the feed tests keep to one vessel and one
    // module.
    std::map<std::string, double> added, changed;
    std::vector<std::string> removed;
};

// Follows the event's pointers and copies names and values out, so that the expected results can
// be written as plain maps and lists.
Seen Collect(const vlink::FeedEvent& e) {
    Seen s;
    for (const auto& v : e.added) s.added[v.variable->name] = ValueOf(*v.variable);
    for (const auto& v : e.changed) s.changed[v.variable->name] = ValueOf(*v.variable);
    for (const auto* r : e.removed) s.removed.push_back(r->name);
    return s;
}

TEST_F(EngineTest, AStreamStartsWithAFreshSnapshotThenGetsEachFramesChanges) {
    source.Set("a", 1);
    engine.Subscribe(20);
    Step();   // an old frame, before the stream
    // Starting from the latest frame's number marks that frame as seen, so the feed waits for a
    // newer one before it gives its first snapshot.
    vlink::Feed feed(engine, engine.Latest()->seq);
    EXPECT_EQ(feed.Next().kind, vlink::FeedEvent::kNothing) << "the frame before the stream is not fresh";
    source.Set("a", 2);
    Step();
    vlink::FeedEvent first = feed.Next();
    ASSERT_EQ(first.kind, vlink::FeedEvent::kSnapshot);
    EXPECT_EQ(ValueOf(first.latest->snapshot->variables[0]), 2);
    EXPECT_EQ(feed.Next().kind, vlink::FeedEvent::kNothing);
    source.Set("a", 3);
    Step();
    vlink::FeedEvent next = feed.Next();
    ASSERT_EQ(next.kind, vlink::FeedEvent::kChanges);
    // Compared as a whole map, so any other variable reported as changed would fail too.
    EXPECT_EQ(Collect(next).changed, (std::map<std::string, double>{{"a", 3}}));
}

// A stream that read nothing for several frames gets one event of their
// changes merged, each variable's latest state only.
struct MergeCase {
    const char* name;
    std::vector<std::vector<std::pair<std::string, double>>> frames;   // sets per frame; NaN: remove
    std::map<std::string, double> added, changed;
    std::vector<std::string> removed;
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public EngineTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, MergesTheFramesItHasNotSeen) {
    const MergeCase& c = GetParam();
    source.Set("base", 0);
    source.Set("other", 0);
    engine.Subscribe(20);
    vlink::Feed feed(engine);
    Step();
    // Takes the opening snapshot off the feed. It is the state the stream knows, and the changes
    // of all the following frames are merged against it.
    ASSERT_EQ(feed.Next().kind, vlink::FeedEvent::kSnapshot);
    for (const auto& frame : c.frames) {
        for (const auto& [name, value] : frame) {
            // NaN is unequal even to itself, so a comparison with kGone could never find it.
            if (std::isnan(value)) source.Remove(name);
            else source.Set(name, value);
        }
        // One step for each inner list, hence one frame, while the feed is not read at all until
        // the loop is done.
        Step();
    }
    const vlink::FeedEvent e = feed.Next();
    ASSERT_EQ(e.kind, vlink::FeedEvent::kChanges);
    const Seen s = Collect(e);
    EXPECT_EQ(s.added, c.added);
    EXPECT_EQ(s.changed, c.changed);
    EXPECT_EQ(s.removed, c.removed);
    // The event brings the stream up to the last frame, not just to the first one it had missed.
    EXPECT_EQ(e.seq, engine.Latest()->seq);
}

// Marks a removal in the cases below and is never stored as a value, which leaves every ordinary
// number free for use.
const double kGone = std::nan("");

// What counts is the difference from the opening snapshot. A "base" removed and set again to 5 is
// a change from 0, as the stream never saw it go. A variable added and removed in between leaves
// all three lists empty, yet the event is still of the kind kChanges.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeTest,
    ::testing::Values(
        MergeCase{"latest_value_wins", {{{"base", 1}}, {{"base", 2}}, {{"base", 3}}}, {}, {{"base", 3}}, {}},
        MergeCase{"added_then_changed_is_added", {{{"new", 1}}, {{"new", 2}}}, {{"new", 2}}, {}, {}},
        MergeCase{"added_then_removed_is_nothing", {{{"new", 1}}, {{"new", kGone}}}, {}, {}, {}},
        MergeCase{"removed_then_added_again_is_changed", {{{"base", kGone}}, {{"base", 5}}}, {}, {{"base", 5}}, {}},
        MergeCase{"changed_then_removed_is_removed", {{{"base", 4}}, {{"base", kGone}}}, {}, {}, {"base"}},
        MergeCase{"each_variable_on_its_own",
                  {{{"base", 1}, {"new", 1}}, {{"other", 2}}, {{"base", 3}}},
                  {{"new", 1}}, {{"base", 3}, {"other", 2}}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EngineTest, AStreamFallenBehindTheRingGetsAFreshSnapshot) {
    Engine::Options options;
    options.ringFrames = 4;
    Engine small(options);
    small.Start();
    small.Subscribe(20);
    source.Set("a", 0);
    vlink::Feed feed(small);
    // The fixture's Step drives the fixture's engine, so the small one needs a step of its own.
    auto step = [&] {
        now += std::chrono::milliseconds(100);
        small.Step(time += 0.1, now, source);
    };
    step();
    ASSERT_EQ(feed.Next().kind, vlink::FeedEvent::kSnapshot);
    // The feed has seen value 0 and next needs the frame of value 1, which is the oldest of the
    // four the ring holds.
    for (int i = 1; i <= 4; ++i) {   // four frames: still all in the ring
        source.Set("a", i);
        step();
    }
    EXPECT_EQ(feed.Next().kind, vlink::FeedEvent::kChanges);
    // The feed has now seen value 4, but the ring holds only the frames of 7 to 10. With 5 and 6
    // gone the changes cannot be merged, so the stream starts over from the latest state.
    for (int i = 5; i <= 10; ++i) {   // six: the first of them left the ring
        source.Set("a", i);
        step();
    }
    const vlink::FeedEvent e = feed.Next();
    ASSERT_EQ(e.kind, vlink::FeedEvent::kSnapshot);
    EXPECT_EQ(ValueOf(e.latest->snapshot->variables[0]), 10);
    EXPECT_EQ(feed.Next().kind, vlink::FeedEvent::kNothing);
}

TEST_F(EngineTest, LogEntriesAndEditsReachTheStreamOnce) {
    engine.Subscribe(20);
    vlink::Feed feed(engine);
    Step();
    ASSERT_EQ(feed.Next().kind, vlink::FeedEvent::kSnapshot);
    vlink::LogEntry entry;
    entry.kind = 'P';
    entry.requester = "R1";
    // Each entry is read in a step of its own and lands in a separate frame. The feed is not read
    // between them, so one event has to bring both.
    source.newLog = {entry};
    Step();
    entry.requester = "R2";
    source.newLog = {entry};
    vlink::Edit edit;
    edit.name = "E";
    // Recorded before the step, so that the edit goes out with the frame this step publishes.
    engine.RecordEdit(edit);
    Step();
    vlink::FeedEvent e = feed.Next();
    ASSERT_EQ(e.kind, vlink::FeedEvent::kChanges);
    ASSERT_EQ(e.log.size(), 2u);
    EXPECT_EQ(e.log[0]->requester, "R2") << "newest first";
    EXPECT_EQ(e.log[1]->requester, "R1");
    ASSERT_EQ(e.edits.size(), 1u);
    EXPECT_EQ(e.edits[0]->name, "E");
    // The engine's own list keeps the edit after the stream has been given it.
    EXPECT_EQ(engine.Edits().size(), 1u);
    // The kind of this event is left open; what matters is that neither the log entries nor the
    // edit come a second time.
    Step();
    e = feed.Next();
    EXPECT_TRUE(e.log.empty());
    EXPECT_TRUE(e.edits.empty());
}

// Server threads reading feeds while the simulation thread publishes: under
// ThreadSanitizer, any unguarded sharing fails this.
TEST_F(EngineTest, StreamsReadWhileFramesArePublished) {
    for (int i = 0; i < 50; ++i) source.Set("v" + std::to_string(i), i);
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    std::atomic<long> events{0};
    // Four readers are as many as the engine takes as streams at once.
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&] {
            const int id = engine.Subscribe(20);
            vlink::Feed feed(engine);
            while (!done.load()) {
                // The deadline is on the real clock, unlike the steps, and short, so that a reader
                // gets back to the check of done even when no frame comes.
                engine.WaitNewer(feed.Seen(), Clock::now() + std::chrono::milliseconds(5));
                const vlink::FeedEvent e = feed.Next();
                if (e.kind == vlink::FeedEvent::kNothing) continue;
                ++events;
                // The values are thrown away; reading them makes the readers touch the published
                // bytes while the other thread goes on publishing.
                for (const auto& v : e.changed) (void)ValueOf(*v.variable);
            }
            engine.Unsubscribe(id);
        });
    // At least 300 frames, and on until the readers have had a few events
    // between them (they may start late).
    for (int step = 0; step < 300 || events.load() < 8; ++step) {
        // One variable is set per step, in turn. The first 50 steps write the values already
        // there; from step 50, which sets v0 to 50, every step makes a real change.
        source.Set("v" + std::to_string(step % 50), step);
        Step();
        std::this_thread::yield();
    }
    // Must come before the joins, since the readers loop until they see it.
    done = true;
    for (auto& t : readers) t.join();
    EXPECT_GT(events.load(), 0);
}

}  // namespace
