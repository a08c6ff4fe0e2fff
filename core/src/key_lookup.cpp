// The hash index over TypeIndex's keys (key_lookup.h, where its invariants are).
#include "key_lookup.h"
#include "varx_bytes.h"

#include <cstring>

namespace Varx2 {
namespace {

std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

// A word at a time; the last word overlaps the one before it, so a key of 8
// bytes or more is read in whole words only (every stored key has more than 16).
std::uint64_t HashKey(std::string_view key) {
    const char* p = key.data();
    std::size_t n = key.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    if (n < 8) {
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < n; ++i) w = w << 8 | static_cast<unsigned char>(p[i]);
        h = Mix(h, w);
    } else {
        for (; n > 8; p += 8, n -= 8) h = Mix(h, Word(p));
        h = Mix(h, Word(p + n - 8));
    }
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

std::uint32_t Tag(std::string_view key) { return static_cast<std::uint32_t>(HashKey(key) >> 32); }

bool SameKey(const KeyText& stored, std::string_view key) {
    const std::string_view s = stored.view();
    return s.size() == key.size() && varx::SameBytes(s.data(), key.data(), key.size());
}

}  // namespace

bool KeyLookup::Find(std::string_view key, TypeIndexMap::iterator* found) const {
    if (size_ == 0) return false;
    const std::uint32_t tag = Tag(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = Home(tag);; s = (s + 1) & mask) {
        const Slot& slot = slots_[s];
        if (!slot.used) return false;
        if (slot.tag == tag && SameKey(slot.node->first, key)) {
            *found = slot.node;
            return true;
        }
    }
}

void KeyLookup::Insert(TypeIndexMap::iterator node) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    Place(node, Tag(node->first.view()));
}

void KeyLookup::Place(TypeIndexMap::iterator node, std::uint32_t tag) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = Home(tag);
    while (slots_[s].used) s = (s + 1) & mask;
    slots_[s] = Slot{node, tag, true};
    ++size_;
}

void KeyLookup::Erase(TypeIndexMap::iterator node) {
    if (size_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = Home(Tag(node->first.view()));
    while (slots_[s].used && slots_[s].node != node) s = (s + 1) & mask;
    if (!slots_[s].used) return;
    // Backward shift: each later slot of the run moves into the hole when the hole
    // lies between its home and it (cyclically), so that no probe stops early.
    std::size_t hole = s;
    for (std::size_t next = (hole + 1) & mask; slots_[next].used; next = (next + 1) & mask) {
        const std::size_t home = Home(slots_[next].tag);
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole].used = false;
    --size_;
}

void KeyLookup::Grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    size_ = 0;
    for (const Slot& slot : old)
        if (slot.used) Place(slot.node, slot.tag);
}

}  // namespace Varx2
