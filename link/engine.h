// The link's engine: what passes between the server's threads and the
// simulation thread. It knows neither HTTP nor the SDK, so its tests run it
// under ThreadSanitizer with a fake store.
//
// Invariants:
//   - Only the simulation thread reads or changes the store (through a Source,
//     or inside a job it runs). Server threads queue jobs and wait for them; a
//     job that is not taken before its caller's timeout is withdrawn and never
//     runs later.
//   - Jobs run only inside Step, at most Options::jobsPerStep of them. While
//     paused or stopped nothing is queued: Call answers kPaused or kStopped at
//     once, and pausing or stopping refuses every job still waiting.
//   - What the simulation thread publishes is immutable: a Frame (a snapshot,
//     and a Delta: its changes from the one before, new log entries and edits)
//     is shared by pointer. Frames carry consecutive sequence numbers; the
//     deltas of the last Options::ringFrames stay for the feeds (only the
//     latest snapshot is kept whole).
//   - With no subscriber, no snapshot asked for and no job waiting, Step is a
//     counter increment and one relaxed atomic load.
//   - Each event stream reads through a Feed of its own on its own thread: the
//     changes of the frames it has not seen are merged (latest value wins), so
//     a slow stream gets fewer, fuller events; a stream whose frames have left
//     the ring is given a whole snapshot again.
#ifndef VARNEX_LINK_ENGINE_H
#define VARNEX_LINK_ENGINE_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vlink {

using Clock = std::chrono::steady_clock;

// A stored value: its type code (VNX_TYPE_*), its bytes as the core hands them
// out (int, bool, double, vector, matrix, handle or structure address), and for
// a text its bytes, for a handle its object's name. Compact, since a snapshot
// holds thousands: the bytes of an int, a double or an address stay inline.
struct Value {
    Value() {}
    char type = 0;
    bool named = false;        // a handle whose object's name was read
    std::string raw;           // the value's bytes (a short one kept inline)
    std::string text;

    std::size_t size() const { return raw.size(); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(raw.data()); }
    // Room for n bytes of value, to be written.
    unsigned char* Resize(std::size_t n) {
        raw.resize(n);
        return reinterpret_cast<unsigned char*>(&raw[0]);
    }
    bool operator==(const Value& o) const {
        return type == o.type && named == o.named && raw == o.raw && text == o.text;
    }
    bool operator!=(const Value& o) const { return !(*this == o); }
};

struct Vessel {
    std::uintptr_t handle = 0;
    bool named = false;   // false when the host has no name (or reading it faulted)
    std::string name;
};

struct Variable {
    Variable() {}   // made in place by the thousand: nothing cleared that is not used
    std::uint32_t vessel = 0;   // index into Snapshot::vessels
    std::string module, name;
    Value value;
};

struct Snapshot {
    std::vector<Vessel> vessels;
    std::vector<Variable> variables;   // in the core's key order
};

// A variable that went: its names, with its vessel as the last snapshot knew it.
struct Removed {
    Vessel vessel;
    std::string module, name;
};

struct LogEntry {
    char kind = 0;
    std::string requester, module, variable, vessel;
    bool success = false;
};

// An edit made through the link (the core records it under the owning module).
struct Edit {
    double time = 0;
    std::string wall;            // ISO 8601, UTC
    bool put = true;             // else a delete
    Vessel vessel;
    std::string module, name;
    Value value;                 // a put's value as stored afterwards
};

// What changed from one published snapshot to the next, on its own (the ring
// keeps these, not whole snapshots): the added and changed variables as they
// are now, with their vessels.
struct Delta {
    std::uint64_t seq = 0;
    std::uint64_t frame = 0;     // the simulation's frame count at the snapshot
    double time = 0;             // simulation time
    bool paused = false;
    Snapshot variables;          // the added ones first, then the changed ones
    std::size_t added = 0;       // how many of them are added
    std::vector<Removed> removed;
    std::vector<LogEntry> log;   // new since the frame before, newest first
    std::vector<Edit> edits;     // new since the frame before, oldest first
    bool logRestarted = false;   // the log was emptied: `log` is all of it
};

struct Frame {
    std::uint64_t seq = 0;
    std::uint64_t frame = 0;
    double time = 0;
    bool paused = false;
    std::shared_ptr<const Snapshot> snapshot;
    std::shared_ptr<const Delta> delta;   // from the frame before
};

// The store as the simulation thread reads it.
class Source {
public:
    virtual ~Source() = default;
    // Every variable, into an empty snapshot.
    virtual void Read(Snapshot* into) = 0;
    // The log entries newer than the ones read before, newest first; *restarted
    // when the log was emptied since (then every entry).
    virtual void ReadNewLog(std::vector<LogEntry>* into, bool* restarted) = 0;
};

// The changes that turn `before` into `after`, in `after`'s order (removed in
// `before`'s).
void Diff(const Snapshot& before, const Snapshot& after, std::vector<std::uint32_t>* added,
          std::vector<std::uint32_t>* changed, std::vector<Removed>* removed);

class Engine {
public:
    struct Options {
        std::size_t maxQueued = 64;       // jobs waiting at once
        std::size_t jobsPerStep = 16;
        std::size_t ringFrames = 64;      // deltas kept for the feeds
        std::size_t maxStreams = 4;
        std::size_t maxEdits = 1000;      // the edit list keeps the newest
    };
    enum class Outcome { kDone, kTimedOut, kPaused, kStopped, kBusy };

    Engine() : Engine(Options{}) {}
    explicit Engine(const Options& options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Any thread ---------------------------------------------------------------------
    // Runs job on the simulation thread in a later Step and waits for it for at
    // most `timeout`. kDone: it ran. Otherwise it never runs.
    Outcome Call(std::function<void()> job, std::chrono::milliseconds timeout);
    // Asks for a snapshot in the next Step and waits up to `timeout` for a frame
    // newer than the latest; the latest frame then (null before the first). While
    // paused or stopped it answers the latest at once.
    std::shared_ptr<const Frame> FreshFrame(std::chrono::milliseconds timeout);
    std::shared_ptr<const Frame> Latest() const;
    bool Paused() const { return paused_.load(); }
    // The simulation time of the last step.
    double Time() const { return time_.load(std::memory_order_relaxed); }
    bool Stopped() const { return stopped_.load(); }
    // Jobs waiting to be taken.
    std::size_t Waiting() const;
    // Every edit made (the newest maxEdits), oldest first.
    std::vector<Edit> Edits() const;

    // ---- Event streams ------------------------------------------------------------------
    // A stream's registration; Subscribe answers 0 when maxStreams are open.
    int Subscribe(double hz);
    void Unsubscribe(int id);
    // Waits until a frame newer than `seq` is published, the engine stops, or
    // `until`; true when there is one.
    bool WaitNewer(std::uint64_t seq, Clock::time_point until) const;
    // The deltas of the frames newer than `seq`, oldest first. False when some
    // of them have left the ring (the caller then starts over from Latest()).
    bool FramesAfter(std::uint64_t seq, std::vector<std::shared_ptr<const Delta>>* out) const;
    // Wakes every waiting stream (at stop).
    void WakeStreams();

    // ---- Simulation thread --------------------------------------------------------------
    // The post-step: runs waiting jobs, then takes a snapshot when a stream is
    // due or one was asked for, and publishes it.
    void Step(double simt, Source& source) { Step(simt, Clock::time_point{}, source, true); }
    // The same at a given time of the steady clock (for tests).
    void Step(double simt, Clock::time_point now, Source& source) { Step(simt, now, source, false); }
    // The host's pause notification. Pausing refuses waiting jobs and publishes
    // a snapshot marked as paused.
    void SetPaused(bool paused, double simt, Source& source);
    // A new simulation: clears what the last one left and accepts jobs again.
    void Start();
    // The simulation's end: refuses waiting jobs and everything from now on.
    void Stop();
    // An edit, to be published with the next frame and kept in the list. (Jobs
    // call it.)
    void RecordEdit(Edit edit);

private:
    struct Job {
        std::function<void()> run;
        std::atomic<int> state{0};   // Waiting, Running, Done, Withdrawn, Refused (below)
        Outcome refusal = Outcome::kStopped;
        std::mutex mutex;
        std::condition_variable done;
    };
    void Step(double simt, Clock::time_point now, Source& source, bool clock);
    void RefuseWaiting(Outcome why);
    void Publish(double simt, Source& source, Clock::time_point now);
    void UpdateWork();

    const Options options_;
    std::atomic<bool> work_{false};      // anything for Step to do
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopped_{true};
    std::atomic<double> time_{0};
    std::uint64_t frames_ = 0;           // [sim-thread]
    Clock::time_point nextDue_{};        // [sim-thread]

    mutable std::mutex mutex_;           // guards everything below
    mutable std::condition_variable published_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool snapshotWanted_ = false;
    std::vector<std::pair<int, double>> streams_;   // id, hz
    int nextStream_ = 1;
    std::deque<std::shared_ptr<const Delta>> ring_;
    std::shared_ptr<const Frame> latest_;
    std::uint64_t seq_ = 0;
    std::vector<Edit> pendingEdits_;
    std::deque<Edit> edits_;
};

// A variable of a published snapshot (whose vessel table it indexes).
struct VariableRef {
    const Snapshot* snapshot;
    const Variable* variable;
    const Vessel& vessel() const { return snapshot->vessels[variable->vessel]; }
};

// What one stream is sent next. A snapshot when the stream starts or has fallen
// behind the ring; else the merged changes of every frame it has not seen (none
// when nothing is new).
struct FeedEvent {
    enum Kind { kNothing, kSnapshot, kChanges } kind = kNothing;
    std::uint64_t seq = 0, frame = 0;      // of the newest frame it covers
    double time = 0;
    bool paused = false;
    std::shared_ptr<const Frame> latest;   // kSnapshot: the snapshot
    // kChanges: the variables as they are now, and what left, merged.
    std::vector<VariableRef> added, changed;
    std::vector<const Removed*> removed;
    std::vector<const LogEntry*> log;      // newest first
    std::vector<const Edit*> edits;        // oldest first
    bool logRestarted = false;
    std::vector<std::shared_ptr<const Delta>> keep;   // the deltas pointed into
};

class Feed {
public:
    // A feed whose first event is a snapshot newer than frame `after` (or, while
    // paused, the latest).
    explicit Feed(const Engine& engine, std::uint64_t after = 0) : engine_(engine), after_(after), seen_(after) {}
    // The event for the frames published since the last call.
    FeedEvent Next();
    // The newest frame this feed has given (or waits to be outdone).
    std::uint64_t Seen() const { return seen_; }
    bool Started() const { return started_; }

private:
    const Engine& engine_;
    std::uint64_t after_;
    std::uint64_t seen_;
    bool started_ = false;
};

}  // namespace vlink

#endif
