// Each call delivers what a walk of TypeIndex from its first key would deliver;
// the caller's index is the only state an enumeration needs, so several may run
// side by side.
//
// The walk is also where stale variables go: a variable whose vessel has left is
// removed when the walk meets it, and so is an object-handle variable whose
// object has gone when it would be the result. A removed key was never counted,
// so the walk goes on from the key after it: a walk that removes k variables
// costs k removals more, not k walks. Structure values are never removed; one
// whose vessel has left is passed over without being counted.
//
// Departed vessels: their structures stay for good, and the host's answer about
// a departed vessel is costly (a fault, in the simulator's process as in ours).
// So a vessel answered as gone whose structures remain is noted (departed_),
// and later walks pass over those structures without asking again. Only a
// request that finds the handle live again (a new vessel at the old address)
// takes it off the list; the host never makes a departed vessel live otherwise.
// A vessel is departed too when a request has found another at its address
// (keys.h): its keys are of an earlier generation than their handle's, which
// the walk knows without asking the host, and does not note (the handle is
// live).
//
// Resumption: a complete enumeration would cost n walks of up to n keys. So the
// last delivering call leaves a cursor (filters, index, key, and the live vessels
// met before it). A later call with the same filters and an index no smaller
// resumes there, provided TypeIndex has not changed since, no handle's
// generation has started since that call's walk began, and the host still knows
// every live vessel of the prefix: under those conditions the walk from the
// first key would meet exactly the same keys, with no removal, and reach the
// cursor's key with the same count (the prefix's departed vessels hold only
// structures by then, which stay passed over). Checking the prefix costs one host
// query per live vessel, not per key, and none within the frame that found them
// live (below).
//
// Frames: the host destroys a vessel only at the end of a frame, after every
// post-step, and sets its system time once at each frame's start; so a vessel
// found live stays live for every call that sees the same system time, and a
// resumed call in the frame of the last one asks nothing about the prefix. That
// makes a complete enumeration cost in proportion to its keys, not to its keys
// times its vessels. A host may also call the core between frames after a frame's
// deletions, or delete a vessel there (the stand-in host does, between a script's
// steps, under the ended frame's time): so the mark holds the count of vessels
// and the last of them by index too. A deletion lowers the count; a creation
// after it restores the count but makes a new vessel the last, at an address the
// stand-in gives again only when asked (simCreateVesselAt: then the handle is
// live again, as the walk from the first key finds it too); the simulator, which
// may give one again, does so in a later frame only.
//
// Walked keys: the walks also note the keys they pass, in order, in TypeIndex
// (variable_index.h), which keeps them until it next changes. A walk over keys
// already noted steps through that list instead of the map's nodes, and asks the
// memory for the nodes a few keys ahead: the monitor enumerates the same
// unchanged keys every rebuild, and between two of its steps enough other work
// runs for each step through the map to wait for memory. The walk's own removal
// keeps the list of the keys before it.
#include "enumeration.h"
#include "core_state.h"
#include "guarded_queries.h"
#include "host_queries.h"
#include "keys.h"
#include "stores.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace Varx2 {
namespace {

// A name filter, read once per call rather than once per key.
class NameFilter {
public:
    explicit NameFilter(const char* filter) : any_(filter[0] == '*' && filter[1] == '\0') {
        if (!any_) name_ = filter;
    }
    bool Passes(std::string_view name) const { return any_ || name == name_; }

private:
    bool any_;
    std::string_view name_;
};

struct PreparedFilters {
    explicit PreparedFilters(const FindFilters& f)
        : module(f.module), variable(f.variable), vessel(f.vessel), ownModule(f.excludeOwn ? f.requester : nullptr) {}
    NameFilter module, variable;
    OBJHANDLE vessel;
    const char* ownModule;   // null unless the requester's own variables are passed over
};

enum class Walk { Found, End, BadKey };

}  // namespace

struct Enumeration::WalkState {
    TypeIndexMap::iterator at;
    std::size_t number = 0;   // of `at` in key order, 0 for the first key
    int matches = 0;
    bool resumed = false;   // started at the cursor, whose filters are the call's
    PrefixVessels vessels;
    // The first bytes of the keys of vessels.last (see SameVessel), once
    // vessels.any; a 0 after the vessel text matches no key.
    char lastVesselPart[kVesselPartMaxWidth];
    // vessels.last is known gone without the host: noted as departed, or its keys
    // are of an earlier generation than its handle's.
    bool lastKnownGone = false;
    // VesselNotes::GenerationsStarted when the walk began: a generation started
    // during the call (a log entry's naming of a vessel) leaves no cursor.
    std::uint64_t generationsStarted = 0;
};

namespace {

using WalkState = Enumeration::WalkState;

// Whether a stored key has the vessel part whose key's first bytes `last` holds:
// the vessel text and the byte after it (the separator, or the generation's
// mark), and the generation's digits after the mark. Pieces of fixed length,
// which the compiler compares inline; a stored key has them all readable.
static_assert(KeyText::kInline >= kVesselPartMaxWidth, "a stored key's first bytes are readable");
bool SameVessel(const char* key, const char* last) {
    if (std::memcmp(key, last, kVesselTextWidth + 1) != 0) return false;
    return key[kVesselTextWidth] == KeySeparator ||
           std::memcmp(key + kVesselTextWidth + 1, last + kVesselTextWidth + 1, kGenerationTextWidth - 1) == 0;
}

// How many keys ahead a step asks for the node it will read.
constexpr std::size_t kPrefetchDistance = 8;

void Prefetch(TypeIndexMap::iterator it) {
#if defined(__GNUC__)
    const char* node = reinterpret_cast<const char*>(&*it);
    __builtin_prefetch(node);
    __builtin_prefetch(node + 64);
#else
    (void)it;
#endif
}

// Moves the walk to the next key: from the list of walked keys where they reach,
// else by the map, adding the key to the list.
void Step(WalkState& w) {
    VariableIndex& index = State().TypeIndex;
    ++w.number;
    const std::size_t walked = index.WalkedCount();
    if (w.number < walked) {
        w.at = index.Walked(w.number);
        if (w.number + kPrefetchDistance < walked) Prefetch(index.Walked(w.number + kPrefetchDistance));
        return;
    }
    ++w.at;
    if (w.at != index.end()) index.NoteWalked(w.at);
}

bool HandleBefore(OBJHANDLE a, OBJHANDLE b) {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
}

// Where `vessel` is or would go in the list of departed vessels.
std::vector<OBJHANDLE>::iterator GonePlace(std::vector<OBJHANDLE>& gone, OBJHANDLE vessel) {
    return std::lower_bound(gone.begin(), gone.end(), vessel, HandleBefore);
}

// The note of `vessel` in the list, or its end.
std::vector<OBJHANDLE>::iterator FindGone(std::vector<OBJHANDLE>& gone, OBJHANDLE vessel) {
    if (gone.empty()) return gone.end();
    auto at = GonePlace(gone, vessel);
    return at != gone.end() && *at == vessel ? at : gone.end();
}

// After the key at the walk's place was removed: the walk stands at `next`, which
// now has the removed key's number, and the walked keys are those before it.
void MovedPastRemoval(WalkState& w, TypeIndexMap::iterator next) {
    w.at = next;
    State().TypeIndex.KeepWalkedBefore(w.number, next);
}

Walk WalkOn(WalkState& w, int index, const PreparedFilters& f) {
    CoreState& s = State();
    VariableIndex& typeIndex = s.TypeIndex;
    while (w.at != typeIndex.end()) {
        KeyParts parts = w.at->first.Parts();
        // Keys of one vessel are adjacent: one read-back and one host query per vessel.
        if (!w.vessels.any || !SameVessel(parts.vesselText.data(), w.lastVesselPart)) {
            OBJHANDLE vessel;
            Generation generation;
            if (!ParseVesselPart(parts.vesselText, &vessel, &generation)) return Walk::BadKey;
            // Keys of an earlier generation are a departed vessel's, and so are
            // those of a vessel noted gone: neither needs the host.
            w.lastKnownGone = generation != s.vesselNotes.Current(vessel) || s.enumeration.NotedDeparted(vessel);
            w.vessels.Add(vessel, !w.lastKnownGone && SafeObjectType(vessel) != OBJTP_INVALID);
            std::memcpy(w.lastVesselPart, parts.vesselText.data(), kVesselPartMaxWidth);
        }
        if (!w.vessels.lastLive) {
            TypeIndexMap::iterator next;
            if (RemoveUnlogged(w.at, &next)) {
                MovedPastRemoval(w, next);
                continue;
            }
            // A structure stays, and is not counted; its vessel is not asked about again.
            if (IsStructureCode(w.at->second.code) && !w.lastKnownGone) {
                s.enumeration.NoteDeparted(w.vessels.last);
                w.lastKnownGone = true;
            }
            Step(w);
            continue;
        }
        const bool passes = f.module.Passes(parts.module) && f.variable.Passes(parts.variable) &&
                            (f.vessel == nullptr || f.vessel == w.vessels.last) &&
                            (f.ownModule == nullptr || parts.module != f.ownModule);
        if (passes) {
            if (w.matches >= index) return Walk::Found;
            ++w.matches;
        }
        Step(w);
    }
    return Walk::End;
}

// a == b, inline: the texts compared are filters, mostly "*".
bool SameText(const std::string& a, const char* b) {
    const char* p = a.c_str();
    while (*p != '\0' && *p == *b) {
        ++p;
        ++b;
    }
    return *p == *b;
}

FrameMark CurrentFrame() {
    FrameMark mark;
    DWORD vessels = 0;
    VarxHostFrame(&mark.sysTime, &vessels, &mark.lastVessel);
    mark.vessels = vessels;
    return mark;
}

}  // namespace

// Inline, as the walk's other steps are (each has this one caller): every
// resumed call runs them.
inline bool Enumeration::Cursor::Continues(const FindFilters& f) const {
    return vessel == f.vessel && excludeOwn == f.excludeOwn && SameText(module, f.module) &&
           SameText(variable, f.variable) && (!f.excludeOwn || SameText(requester, f.requester));
}

bool Enumeration::NotedDeparted(OBJHANDLE vessel) const {
    return !departed_.empty() && std::binary_search(departed_.begin(), departed_.end(), vessel, HandleBefore);
}

void Enumeration::NoteDeparted(OBJHANDLE vessel) {
    departed_.insert(GonePlace(departed_, vessel), vessel);
}

// Whether every live vessel of the cursor's prefix is live still: so in the frame
// that found them live; otherwise asked, under one arming of the fault guard.
inline bool Enumeration::PrefixStillLive(const FrameMark& now) {
    const Cursor& c = cursor_;
    if (c.foundIn == now) return true;
    const std::size_t n = c.vessels.live.size();
    std::vector<int>& types = scratchTypes_;
    types.resize(n);
    GuardedObjectTypes(c.vessels.live.data(), types.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        if (types[i] == OBJTP_INVALID) return false;
    return true;
}

// Starts the walk at the cursor when that gives what a walk from the first key
// would give (see the top of this file), else at the first key.
inline Enumeration::WalkState Enumeration::StartWalk(int index, const FindFilters& f, const FrameMark& now) {
    CoreState& s = State();
    Cursor& c = cursor_;
    s.TypeIndex.RefreshWalked();
    WalkState w;
    w.generationsStarted = s.vesselNotes.GenerationsStarted();
    const TypeIndexMap::iterator position = s.TypeIndex.Delivered();
    if (c.valid && position != s.TypeIndex.end() && c.generationsStarted == s.vesselNotes.GenerationsStarted() &&
        index >= c.index && c.Continues(f)) {
        const bool prefixUnchanged = PrefixStillLive(now);
        if (prefixUnchanged) {
            w.at = position;
            w.number = c.positionNumber;
            w.matches = c.index;
            w.vessels = std::move(c.vessels);
            const std::string_view part = position->first.Parts().vesselText;
            std::memcpy(w.lastVesselPart, part.data(), kVesselPartMaxWidth);
            w.resumed = true;
            c.valid = false;
            // The key at the cursor was match number c.index: a later match starts after it.
            if (index > c.index) {
                Step(w);
                ++w.matches;
            }
            return w;
        }
    }
    c.valid = false;
    w.at = s.TypeIndex.begin();
    if (s.TypeIndex.WalkedCount() == 0 && w.at != s.TypeIndex.end()) s.TypeIndex.NoteWalked(w.at);
    return w;
}

inline void Enumeration::SaveCursor(WalkState&& w, const FindFilters& f, const FrameMark& now) {
    CoreState& s = State();
    Cursor& c = cursor_;
    c.valid = true;
    c.generationsStarted = w.generationsStarted;
    if (!w.resumed) {   // a resumed walk had the cursor's filters (the requester where it counts)
        c.requester = f.requester;
        c.module = f.module;
        c.variable = f.variable;
        c.vessel = f.vessel;
        c.excludeOwn = f.excludeOwn;
    }
    c.index = w.matches;   // the match number delivered, even for a negative index
    c.positionNumber = w.number;
    c.vessels = std::move(w.vessels);
    c.foundIn = now;
    s.TypeIndex.NoteDelivered(w.at);
}

bool FindVariable(int index, const FindFilters& filters, FoundVariable* found) {
    return State().enumeration.Find(index, filters, found);
}

bool Enumeration::Find(int index, const FindFilters& f, FoundVariable* found) {
    if (index == 0) CheckFaultGuardAfresh();
    const PreparedFilters prepared(f);
    // Read before any vessel is asked about: what this call finds live is so in
    // this frame.
    const FrameMark now = CurrentFrame();
    WalkState w = StartWalk(index, f, now);
    for (;;) {
        if (WalkOn(w, index, prepared) != Walk::Found) return false;

        const char type = w.at->second.code;
        if (type == VNX_TYPE_HANDLE) {
            const VariableKey stored{w.at->first.view(), w.at->first.Parts(), w.vessels.last};
            OBJHANDLE value = nullptr;
            GetTypedAt(f.requester, stored, &w.at->second, &value);
            // A handle whose object has gone takes its variable with it, and the
            // walk goes on after it.
            const TypeIndexMap::iterator next = std::next(w.at);
            const std::uint64_t before = State().TypeIndex.Changes();
            if (!CheckHandleValue(stored.text, value) && State().TypeIndex.Changes() != before) {
                MovedPastRemoval(w, next);
                // The read's log entry named the vessel, and may have found another
                // there: then the keys ahead are of an earlier generation, and the
                // walk asks about their vessel again.
                if (State().vesselNotes.GenerationsStarted() != w.generationsStarted)
                    w.lastVesselPart[kVesselTextWidth] = '\0';
                continue;
            }
        }
        KeyParts parts = w.at->first.Parts();
        found->type = type;
        found->module = parts.module;
        found->variable = parts.variable;
        found->vessel = w.vessels.last;
        SaveCursor(std::move(w), f, now);
        if (index == 0) {
            KeyBuffer key;
            LogActivity(f.requester, "F", true, MakeKey(f.module, f.variable, f.vessel, VesselTest::kSkip, &key).text);
        }
        return true;
    }
}

void Enumeration::OnVesselLive(OBJHANDLE vessel) {
    auto at = FindGone(departed_, vessel);
    if (at == departed_.end()) return;
    departed_.erase(at);
    cursor_.valid = false;   // a walk from the first key would ask about it again
}

}  // namespace Varx2
