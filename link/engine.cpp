// The engine (engine.h): the job queue, publication of frames, and the feeds'
// merging.
#include "engine.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vlink {

namespace {

// Step takes a job from kWaiting to kRunning and then kDone; Call withdraws it on a timeout;
// RefuseWaiting refuses it. Each way out of kWaiting is a compare-exchange, so exactly one of them
// wins, and a job that was withdrawn or refused never runs.
enum JobState { kWaiting, kRunning, kDone, kWithdrawn, kRefused };

// A variable's identity across snapshots. Names never hold the byte 0xBA (the
// core refuses them), so it separates the parts.
std::string KeyOf(const Vessel& vessel, const std::string& module, const std::string& name) {
    // The handle's raw bytes have a fixed length, so no separator is needed after them.
    std::string key(reinterpret_cast<const char*>(&vessel.handle), sizeof vessel.handle);
    key.reserve(key.size() + module.size() + name.size() + 1);
    key += module;
    key += '\xBA';
    key += name;
    return key;
}

// Compares handles, because Variable::vessel is an index into its own snapshot's vessels and means
// nothing in another's.
bool SameKey(const Snapshot& a, const Variable& x, const Snapshot& b, const Variable& y) {
    return a.vessels[x.vessel].handle == b.vessels[y.vessel].handle && x.module == y.module && x.name == y.name;
}

}  // namespace

// Both snapshots come in the core's key order, so the walk matches them side by
// side; only where they part (something added or removed) does it fall back to
// an index of `before`, built then.
void Diff(const Snapshot& before, const Snapshot& after, std::vector<std::uint32_t>* added,
          std::vector<std::uint32_t>* changed, std::vector<Removed>* removed) {
    const std::size_t n = before.variables.size();
    std::vector<bool> matched;
    std::unordered_map<std::string, std::uint32_t> index;
    std::size_t j = 0;   // the next unmatched of `before`, in order
    bool parted = false;
    for (std::uint32_t i = 0; i < after.variables.size(); ++i) {
        const Variable& now = after.variables[i];
        const Variable* was = nullptr;
        if (!parted && j < n && SameKey(before, before.variables[j], after, now)) {
            was = &before.variables[j++];
        } else {
            // Example: before is A, B, C and after is A, C. A matches in step; C meets B, so B and
            // C are indexed; C is found there, and B, never matched, ends up removed. From here on
            // the index answers for the rest, even where the orders agree again.
            if (!parted) {
                parted = true;
                matched.assign(n, false);
                for (std::size_t k = 0; k < j; ++k) matched[k] = true;
                for (std::size_t k = j; k < n; ++k) {
                    const Variable& v = before.variables[k];
                    index.emplace(KeyOf(before.vessels[v.vessel], v.module, v.name), static_cast<std::uint32_t>(k));
                }
            }
            auto it = index.find(KeyOf(after.vessels[now.vessel], now.module, now.name));
            if (it != index.end()) {
                was = &before.variables[it->second];
                matched[it->second] = true;
                // A matched entry leaves the index, so it can be matched only once.
                index.erase(it);
            }
        }
        if (was == nullptr) added->push_back(i);
        else if (was->value != now.value) changed->push_back(i);
    }
    for (std::size_t k = 0; k < n; ++k) {
        // If the walk never parted, the first j entries are the matched ones and any tail was
        // removed: before A, B, C and after A, B leaves j = 2, so C is removed without an index
        // being built.
        if (parted ? matched[k] : k < j) continue;
        const Variable& v = before.variables[k];
        // The vessel is copied whole, so the entry stays readable after `before` is released.
        removed->push_back({before.vessels[v.vessel], v.module, v.name});
    }
}

Engine::Engine(const Options& options) : options_(options) {}

// Hands `run` to the thread that calls Step and blocks until it has run, was refused, or timed out
// while still waiting. It never returns while `run` is executing, so `run` may refer to the
// caller's locals.
Engine::Outcome Engine::Call(std::function<void()> run, std::chrono::milliseconds timeout) {
    auto job = std::make_shared<Job>();
    job->run = std::move(run);
    {
        // The flags are checked and the job queued under one lock. SetPaused and Stop set their
        // flag under the same lock before they empty the queue, so a job either sees the flag here
        // or is in the queue to be refused.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_.load()) return Outcome::kStopped;
        if (paused_.load()) return Outcome::kPaused;
        if (queue_.size() >= options_.maxQueued) return Outcome::kBusy;
        queue_.push_back(job);
        work_.store(true);
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    const bool finished = job->done.wait_for(lock, timeout, [&] {
        const int s = job->state.load();
        return s == kDone || s == kRefused;
    });
    if (finished) return job->state.load() == kDone ? Outcome::kDone : job->refusal;
    int expected = kWaiting;
    // Winning this exchange means the job will not run. Its entry stays in the queue, counted
    // against maxQueued, until Step or RefuseWaiting takes it out.
    if (job->state.compare_exchange_strong(expected, kWithdrawn)) return Outcome::kTimedOut;
    // Taken just now: it runs to its end, which is near.
    job->done.wait(lock, [&] {
        const int s = job->state.load();
        return s == kDone || s == kRefused;
    });
    return job->state.load() == kDone ? Outcome::kDone : job->refusal;
}

// Asks for a snapshot and waits for the next publication. While paused or stopped it returns the
// latest frame at once; on a timeout it returns whatever is latest, which may be the old frame, or
// null if none was published since Start.
std::shared_ptr<const Frame> Engine::FreshFrame(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (paused_.load() || stopped_.load()) return latest_;
    const std::uint64_t seq = seq_;
    snapshotWanted_ = true;
    work_.store(true);
    published_.wait_for(lock, timeout, [&] { return seq_ != seq || paused_.load() || stopped_.load(); });
    return latest_;
}

std::shared_ptr<const Frame> Engine::Latest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return latest_;
}

std::size_t Engine::Waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

std::vector<Edit> Engine::Edits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<Edit>(edits_.begin(), edits_.end());
}

int Engine::Subscribe(double hz) {
    std::lock_guard<std::mutex> lock(mutex_);
    // 0 stands for "no room", not for a stream.
    if (streams_.size() >= options_.maxStreams) return 0;
    const int id = nextStream_++;
    streams_.emplace_back(id, hz);
    work_.store(true);
    return id;
}

void Engine::Unsubscribe(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    streams_.erase(std::remove_if(streams_.begin(), streams_.end(), [id](const auto& s) { return s.first == id; }),
                   streams_.end());
    UpdateWork();
}

bool Engine::WaitNewer(std::uint64_t seq, Clock::time_point until) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Also wakes for a stop, so false means either that the time ran out or that the engine
    // stopped with nothing newer.
    published_.wait_until(lock, until, [&] { return seq_ > seq || stopped_.load(); });
    return seq_ > seq;
}

bool Engine::FramesAfter(std::uint64_t seq, std::vector<std::shared_ptr<const Delta>>* out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    out->clear();
    if (seq >= seq_) return true;
    // The ring holds consecutive numbers, so only its front needs checking. With 5 to 8 in it, a
    // reader at 4 gets all four; a reader at 3 has missed 4 and gets false, and must start again
    // from a whole snapshot.
    if (ring_.empty() || ring_.front()->seq > seq + 1) return false;
    for (const auto& f : ring_)
        if (f->seq > seq) out->push_back(f);
    return true;
}

void Engine::WakeStreams() {
    // Taken so that a waiter between testing its condition and going to sleep does not miss the
    // notification.
    std::lock_guard<std::mutex> lock(mutex_);
    published_.notify_all();
}

// [mutex_ held]
void Engine::UpdateWork() { work_.store(!queue_.empty() || snapshotWanted_ || !streams_.empty()); }

// One simulation frame: runs queued jobs, then publishes if a snapshot is due. Jobs come first, so
// their effects are in that same snapshot. A frame with nothing to do costs a counter, two atomic
// accesses and no lock.
void Engine::Step(double simt, Clock::time_point now, Source& source, bool clock) {
    ++frames_;
    time_.store(simt, std::memory_order_relaxed);
    if (!work_.load(std::memory_order_relaxed)) return;
    if (clock) now = Clock::now();

    std::size_t ran = 0;
    // Jobs beyond the limit wait for the next step; withdrawn ones do not count towards it.
    while (ran < options_.jobsPerStep) {
        std::shared_ptr<Job> job;
        {
            // Held only to take the job out. It runs unlocked, so it can call methods that lock
            // mutex_ themselves, such as RecordEdit.
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        int expected = kWaiting;
        if (!job->state.compare_exchange_strong(expected, kRunning)) continue;   // withdrawn
        // An exception ends here instead of unwinding into the simulation's frame. The job still
        // becomes kDone, so Call returns kDone whether or not `run` threw.
        try {
            job->run();
        } catch (...) {
        }
        {
            // The state changes under the job's mutex, so Call cannot test it and then sleep
            // through the notification.
            std::lock_guard<std::mutex> lock(job->mutex);
            job->state.store(kDone);
        }
        job->done.notify_all();
        ++ran;
    }

    bool due = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        double hz = 0;
        // The fastest stream sets the pace for all: 1 Hz and 10 Hz together give a period of 100
        // ms.
        for (const auto& s : streams_) hz = std::max(hz, s.second);
        const auto period = hz > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz))
                                   : Clock::duration::zero();
        // A due point more than a period away was set at a slower rate: a
        // faster stream has come since, and is served from now.
        if (hz > 0 && nextDue_ > now + period) nextDue_ = now;
        const bool streamDue = hz > 0 && now >= nextDue_;
        // With a stream listening, a pending edit is published in this step, without waiting for
        // the due point.
        due = snapshotWanted_ || streamDue || (!streams_.empty() && !pendingEdits_.empty());
        if (streamDue) {
            // Due points a period apart, so that the rate holds on average
            // whatever the frames' phase; one that fell behind starts afresh.
            nextDue_ += period;
            // With a period of 100 ms and a due point at 1000, a frame at 1030 sets the next to
            // 1100, not 1130. A frame at 1250 finds 1100 already past and sets 1350, so missed
            // points are not made up in a burst.
            if (nextDue_ <= now) nextDue_ = now + period;
        }
    }
    // Called without the lock, as Publish takes mutex_ itself.
    if (due) Publish(simt, source, now);
    std::lock_guard<std::mutex> lock(mutex_);
    UpdateWork();
}

// Reads the source and works out the delta without the lock, and takes it only to number and
// install the result, so readers are not held up by the read.
void Engine::Publish(double simt, Source& source, Clock::time_point) {
    auto snapshot = std::make_shared<Snapshot>();
    std::shared_ptr<const Frame> before = Latest();
    if (before) {
        snapshot->variables.reserve(before->snapshot->variables.size());
        snapshot->vessels.reserve(before->snapshot->vessels.size());
    }
    source.Read(snapshot.get());
    auto delta = std::make_shared<Delta>();
    delta->frame = frames_;
    delta->time = simt;
    delta->paused = paused_.load();
    source.ReadNewLog(&delta->log, &delta->logRestarted);
    std::vector<std::uint32_t> added, changed;
    if (before) Diff(*before->snapshot, *snapshot, &added, &changed, &delta->removed);
    else
        for (std::uint32_t i = 0; i < snapshot->variables.size(); ++i) added.push_back(i);
    // The delta's own copies, with their vessels.
    auto copy = [&](std::uint32_t i) {
        // Vessel indices are renumbered for the delta: if only the snapshot's vessel 2 has
        // changes, it becomes vessel 0 here.
        const Variable& v = snapshot->variables[i];
        const Vessel& vessel = snapshot->vessels[v.vessel];
        std::uint32_t k = 0;
        while (k < delta->variables.vessels.size() && delta->variables.vessels[k].handle != vessel.handle) ++k;
        if (k == delta->variables.vessels.size()) delta->variables.vessels.push_back(vessel);
        delta->variables.variables.push_back(v);
        delta->variables.variables.back().vessel = k;
    };
    delta->variables.variables.reserve(added.size() + changed.size());
    for (auto i : added) copy(i);
    for (auto i : changed) copy(i);
    // Marks the boundary in the list: with 2 added and 3 changed, entries 0 and 1 are added and 2
    // to 4 changed. Feed::Next relies on added variables coming first.
    delta->added = added.size();

    auto frame = std::make_shared<Frame>();
    frame->frame = delta->frame;
    frame->time = simt;
    frame->paused = delta->paused;
    frame->snapshot = std::move(snapshot);
    std::lock_guard<std::mutex> lock(mutex_);
    delta->edits = std::move(pendingEdits_);
    pendingEdits_.clear();
    // Frame and delta share one number, so a feed that starts from the snapshot can continue with
    // the deltas after it.
    frame->seq = delta->seq = ++seq_;
    frame->delta = delta;
    before.reset();
    latest_ = std::move(frame);
    ring_.push_back(std::move(delta));
    while (ring_.size() > options_.ringFrames) ring_.pop_front();
    // One publication answers all the FreshFrame calls waiting at that moment.
    snapshotWanted_ = false;
    published_.notify_all();
}

void Engine::RefuseWaiting(Outcome why) {
    std::deque<std::shared_ptr<Job>> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The queue is taken whole under mutex_, and each job then refused under its own mutex, so
        // the two locks are never held together here.
        waiting.swap(queue_);
        UpdateWork();
    }
    for (auto& job : waiting) {
        int expected = kWaiting;
        std::lock_guard<std::mutex> lock(job->mutex);
        // Written before the state changes, because Call reads it as soon as it sees kRefused.
        job->refusal = why;
        if (job->state.compare_exchange_strong(expected, kRefused)) job->done.notify_all();
    }
}

void Engine::SetPaused(bool paused, double simt, Source& source) {
    if (stopped_.load()) return;
    time_.store(simt, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before the queue is emptied; the other way round, a job could be queued in between
        // and be left waiting through the pause.
        paused_.store(paused);
    }
    if (paused) RefuseWaiting(Outcome::kPaused);
    // Published whether or not anyone asked, so that streams learn of the change and FreshFrame
    // has a current frame to return during a pause.
    Publish(simt, source, Clock::now());
    std::lock_guard<std::mutex> lock(mutex_);
    UpdateWork();
}

// Clears the last simulation's frames and edits but leaves seq_ and the streams. As the numbers go
// on, a feed from before is found to be behind the empty ring, and gets a new snapshot once one is
// published.
void Engine::Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    ring_.clear();
    latest_.reset();
    pendingEdits_.clear();
    edits_.clear();
    snapshotWanted_ = false;
    paused_.store(false);
    stopped_.store(false);
    // A due point in the distant past makes the first step with a stream publish at once.
    nextDue_ = Clock::time_point{};
    UpdateWork();
}

void Engine::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag goes up before the waiting jobs are refused, so no job can join the queue
        // behind them. The latest frame stays readable until Start.
        stopped_.store(true);
    }
    RefuseWaiting(Outcome::kStopped);
    WakeStreams();
}

void Engine::RecordEdit(Edit edit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept twice: edits_ is the bounded history that Edits returns, pendingEdits_ what the next
    // delta carries. With no stream, the pending ones wait for whatever publication comes next.
    edits_.push_back(edit);
    while (edits_.size() > options_.maxEdits) edits_.pop_front();
    pendingEdits_.push_back(std::move(edit));
    work_.store(true);
}

// ---- Feeds ----------------------------------------------------------------------------

FeedEvent Feed::Next() {
    FeedEvent event;
    std::vector<std::shared_ptr<const Delta>> deltas;
    // False when this feed has fallen behind the ring; it then gets a whole snapshot again, like a
    // feed that is just starting.
    const bool whole = engine_.FramesAfter(seen_, &deltas);
    if (!started_ || !whole) {
        std::shared_ptr<const Frame> latest = engine_.Latest();
        if (!latest) return event;
        // A new feed waits for a frame newer than after_, except during a pause, when it takes the
        // latest as it is.
        if (!started_ && latest->seq <= after_ && !engine_.Paused()) return event;   // not yet the fresh one
        event.kind = FeedEvent::kSnapshot;
        event.seq = latest->seq;
        event.frame = latest->frame;
        event.time = latest->time;
        event.paused = latest->paused;
        event.latest = std::move(latest);
        seen_ = event.seq;
        started_ = true;
        return event;
    }
    if (deltas.empty()) return event;
    event.kind = FeedEvent::kChanges;
    const Delta& last = *deltas.back();
    event.seq = last.seq;
    event.frame = last.frame;
    event.time = last.time;
    event.paused = last.paused;
    seen_ = event.seq;

    // Per variable: whether the stream knew it before these deltas, and its
    // latest state in them.
    struct Slot {
        // Fixed by the first delta that touches the variable, while the other two fields follow
        // the last. Added and then removed gives known = false with no variable, and nothing is
        // sent; removed and then added again gives known = true with a variable, and is sent as
        // changed.
        bool known;                  // in the stream's last view
        VariableRef now;             // variable null: removed
        const Removed* gone;
    };
    // Maps a key to its place in `order`, which keeps the variables in the order they were first
    // touched.
    std::unordered_map<std::string, std::size_t> slots;
    std::vector<Slot> order;
    auto touch = [&](std::string key, bool firstKnown, VariableRef now, const Removed* gone) {
        auto [it, fresh] = slots.emplace(std::move(key), order.size());
        if (fresh) order.push_back({firstKnown, now, gone});
        else {
            order[it->second].now = now;
            order[it->second].gone = gone;
        }
    };
    // A single delta lists each change once already, so its entries go straight into the event
    // with no keys built.
    const bool single = deltas.size() == 1;
    for (const auto& d : deltas) {
        const Snapshot& s = d->variables;
        for (std::size_t i = 0; i < s.variables.size(); ++i) {
            const Variable& v = s.variables[i];
            const bool added = i < d->added;
            if (single) (added ? event.added : event.changed).push_back({&s, &v});
            else touch(KeyOf(s.vessels[v.vessel], v.module, v.name), !added, {&s, &v}, nullptr);
        }
        for (const auto& r : d->removed) {
            if (single) event.removed.push_back(&r);
            else touch(KeyOf(r.vessel, r.module, r.name), true, {&s, nullptr}, &r);
        }
    }
    for (const Slot& slot : order) {
        if (slot.now.variable != nullptr) (slot.known ? event.changed : event.added).push_back(slot.now);
        else if (slot.known) event.removed.push_back(slot.gone);
    }
    // Walks from the newest delta back and stops after one whose log restarted, whose own entries
    // still count. If the second of three restarted, the third's and second's entries are sent and
    // the first's left out.
    for (auto d = deltas.rbegin(); d != deltas.rend(); ++d) {
        for (const auto& e : (*d)->log) event.log.push_back(&e);
        if ((*d)->logRestarted) {
            event.logRestarted = true;
            break;   // what came before the emptying is gone
        }
    }
    for (const auto& d : deltas)
        for (const auto& e : d->edits) event.edits.push_back(&e);
    // The event's pointers lead into these deltas, so it shares their ownership; the ring may drop
    // them while the event is still in use.
    event.keep = std::move(deltas);
    return event;
}

}  // namespace vlink
