// The type index: every stored key in key order, with its type code and the
// slot of its value (store_types.h), its hash index for the gets and puts
// (key_lookup.h), and what is kept beside it for the walks.
//
// Invariants, kept by these functions alone:
//   0. The hash index holds exactly the map's nodes: every key added or removed
//      here is added to it or removed from it too.
//   1. Changes() counts every key added or removed since the index was made (a
//      key's code changes only by its removal and a new key): whatever was
//      noted of the index holds while Changes() is what it was then.
//   2. The walked keys are the first WalkedCount() keys in key order, as far as
//      walks have gone since the index last changed; at any change they are
//      forgotten (when next asked for), but for the walk's own removal of a key
//      it has passed (KeepWalkedBefore).
//   3. The entry an enumeration handed out last (NoteDelivered) is Delivered()
//      while the index has not changed since: where the enumeration's cursor
//      stands, and the first entry Entry() tries.
#ifndef VARX2_VARIABLE_INDEX_H
#define VARX2_VARIABLE_INDEX_H

#include "key_lookup.h"
#include "store_types.h"

#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace Varx2 {

class VariableIndex {
public:
    using iterator = TypeIndexMap::iterator;

    iterator begin() { return map_.begin(); }
    iterator end() { return map_.end(); }
    std::size_t size() const { return map_.size(); }
    // The node of `key`, found by hash, or end().
    iterator find(std::string_view key) {
        iterator it;
        return lookup_.Find(key, &it) ? it : map_.end();
    }

    // The entry of `key`, or null, found by hash. A reader that enumerates and
    // then reads each variable it is given (the monitor does) asks for the key
    // handed out last, which needs no search at all.
    VariableEntry* Entry(std::string_view key) {
        if (deliveredChanges_ == changes_ && delivered_->first.view() == key) return &delivered_->second;
        iterator it;
        return lookup_.Find(key, &it) ? &it->second : nullptr;
    }
    // Notes `it` as the entry an enumeration has just handed out.
    void NoteDelivered(iterator it) {
        delivered_ = it;
        deliveredChanges_ = changes_;
    }
    // The entry handed out last, while the index has not changed since; end()
    // otherwise.
    iterator Delivered() { return deliveredChanges_ == changes_ ? delivered_ : map_.end(); }

    // A key that is not in the index, with its entry.
    iterator Add(std::string_view key, const VariableEntry& entry) {
        ++changes_;
        const iterator it =
            map_.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(entry)).first;
        lookup_.Insert(it);
        return it;
    }
    // Removes the key at `it`; gives the one after it.
    iterator Remove(iterator it) {
        ++changes_;
        lookup_.Erase(it);
        return map_.erase(it);
    }
    std::uint64_t Changes() const { return changes_; }

    // The walked keys (invariant 2), for a walk about to start: forgotten first
    // if the index has changed since they were noted.
    void RefreshWalked() {
        if (walkedChanges_ == changes_) return;
        walked_.clear();
        walkedChanges_ = changes_;
    }
    std::size_t WalkedCount() const { return walked_.size(); }
    iterator Walked(std::size_t number) const { return walked_[number]; }
    // Notes the key after the walked ones; the walk steps in key order.
    void NoteWalked(iterator it) { walked_.push_back(it); }
    // After the walk's removal of key number `number` (the one change since it
    // refreshed the walked keys), the keys before it stay walked, and `next`,
    // now number `number`, after them.
    void KeepWalkedBefore(std::size_t number, iterator next) {
        if (walkedChanges_ + 1 != changes_) {
            walked_.clear();
        } else {
            if (walked_.size() > number) walked_.resize(number);
            if (walked_.size() == number && next != map_.end()) walked_.push_back(next);
        }
        walkedChanges_ = changes_;
    }

private:
    TypeIndexMap map_;
    KeyLookup lookup_;
    std::uint64_t changes_ = 0;
    std::vector<iterator> walked_;
    std::uint64_t walkedChanges_ = 0;
    iterator delivered_;
    std::uint64_t deliveredChanges_ = ~std::uint64_t{0};
};

}  // namespace Varx2

#endif
