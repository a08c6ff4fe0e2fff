// The activity log: each distinct activity once, in the order it first happened.
//
// Invariants:
//   - Entries are numbered from 0, the oldest; a new one is appended after the
//     newest. Entries never move and are removed only all at once (Clear).
//   - No two entries have equal texts, the text being the six fields joined by
//     the separator byte. Recording an activity equal to a stored one changes
//     nothing, and the stored one keeps its place.
//   - The fields of an entry are kept as recorded: a requester or vessel name that
//     holds the separator byte comes back whole, as the field it was.
//
// Entry texts are packed back to back into large blocks, and a hash index over
// the entry numbers finds an equal text in constant time, so recording costs the
// same whatever the log's size.
#ifndef VARX2_ACTIVITY_LOG_H
#define VARX2_ACTIVITY_LOG_H

#include "keys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Varx2 {

struct ActivityFields {
    std::string_view requester, kind, result, vessel, module, variable;
};

class ActivityLog {
public:
    // Appends the activity unless an equal one is stored. `hint`, when given, is
    // 0 or an entry number + 1 of an activity on the same module and variable,
    // recorded since the log was last cleared: it is tried first, comparing the
    // other fields only, and is set to the activity's entry.
    void Record(const ActivityFields& fields, std::uint32_t* hint = nullptr);
    std::size_t Size() const { return entries_.size(); }
    // Entry number i, 0 being the oldest; i < Size().
    ActivityFields Entry(std::size_t i) const;
    // Entry(i).requester, without the other fields.
    std::string_view Requester(std::size_t i) const;
    std::string_view Text(std::size_t i) const;
    void Clear();

private:
    struct EntryRef {
        const char* text;
        std::uint32_t ends[6];   // end of each field, relative to text
    };

    // The entries' records, in chunks of a fixed power-of-two count: a record
    // never moves, and finding one is a shift and a mask.
    class EntryTable {
    public:
        std::size_t size() const { return size_; }
        const EntryRef& operator[](std::size_t i) const { return chunks_[i >> kChunkBits][i & kChunkMask]; }
        void push_back(const EntryRef& ref) {
            if ((size_ >> kChunkBits) == chunks_.size()) chunks_.emplace_back(new EntryRef[kChunkMask + 1]);
            chunks_[size_ >> kChunkBits][size_ & kChunkMask] = ref;
            ++size_;
        }
        void clear() {
            std::vector<std::unique_ptr<EntryRef[]>>().swap(chunks_);
            size_ = 0;
        }

    private:
        static constexpr std::size_t kChunkBits = 10;   // 1024 records, 32 KiB on 64-bit builds
        static constexpr std::size_t kChunkMask = (std::size_t{1} << kChunkBits) - 1;
        std::vector<std::unique_ptr<EntryRef[]>> chunks_;
        std::size_t size_ = 0;
    };

    char* Reserve(std::size_t bytes);
    template <typename Equal>
    std::size_t FindSlot(std::size_t hash, Equal equal) const;
    // Whether entry n is the text of `parts`, `length` bytes joined, comparing
    // the first `fields` of them (the rest known equal).
    template <int fields = 6>
    bool EntryIs(std::size_t n, const std::string_view (&parts)[6], std::size_t length) const;
    void Grow();

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0, blockSize_ = 0;
    EntryTable entries_;
    std::vector<std::uint32_t> slots_;   // 0 empty, else entry number + 1
};

// Records the activity of `requester` on the variable of `key` (or, for an empty
// key, on no variable). Returns `result` when the activity is in the log
// afterwards, false with nothing recorded when the key's vessel is not a live
// vessel or its vessel text is not one.
bool LogActivity(std::string_view requester, std::string_view kind, bool result, std::string_view key,
                 std::uint32_t* hint = nullptr);
// The same for a key already read back: a live vessel's key, or the wildcard key.
// `hint` is a variable's own (VariableEntry::lastActivity).
bool LogActivity(std::string_view requester, std::string_view kind, bool result, const VariableKey& key,
                 std::uint32_t* hint = nullptr);

// Empties the log, and forgets the variables' hints into it.
void ClearActivityLog();

// One step of a log reading: the newest entry not yet passed by *cursor (the
// count of entries passed, from the newest), passing over the requester's own
// entries when excludeOwn. A reading from cursor 0 first logs its own "L" entry.
// Advances *cursor; false at the end of the log.
bool ReadActivity(int* cursor, std::string_view requester, bool excludeOwn, ActivityFields* entry);

}  // namespace Varx2

#endif
