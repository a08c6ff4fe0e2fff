// A hash index over TypeIndex's keys, beside the ordered map.
//
// Rationale: a get or put names its variable by key, and a search down the
// ordered map (whose order only the enumeration needs) compares the key with a
// dozen or more others, each in a node of its own far from the last. The index
// finds the node by one hash and, as a rule, one comparison.
//
// Invariants:
//   - It holds exactly the nodes of TypeIndex, each once: every insert into
//     TypeIndex and every erase from it is made here too (variable_index.h).
//   - Each slot keeps the upper half of its key's hash (its tag) beside the
//     node, so that a probe reads a node only when the tags agree; the tag's low
//     bits are the home slot, so that moving slots reads no node.
//   - Linear probing, no tombstones: an erase shifts the later slots of its run
//     back, so every key lies between its home slot and the next empty slot.
//   - At most half the slots are used (it doubles before).
#ifndef VARX2_KEY_LOOKUP_H
#define VARX2_KEY_LOOKUP_H

#include "store_types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Varx2 {

class KeyLookup {
public:
    // The node of `key`; false when TypeIndex has none.
    bool Find(std::string_view key, TypeIndexMap::iterator* found) const;
    void Insert(TypeIndexMap::iterator node);
    void Erase(TypeIndexMap::iterator node);
    std::size_t Size() const { return size_; }

private:
    struct Slot {
        TypeIndexMap::iterator node;
        std::uint32_t tag;   // the hash's upper half
        bool used;
    };
    void Place(TypeIndexMap::iterator node, std::uint32_t tag);
    void Grow();
    std::size_t Home(std::uint32_t tag) const { return tag & (slots_.size() - 1); }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace Varx2

#endif
