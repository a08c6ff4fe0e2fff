// The containers behind the stores.
//
// TypeIndex is an ordered map from the key text to the variable's type code and
// the slot of its value in the typed store of that code. Each typed store is a
// pool of values addressed by slot. The key text is held once, by TypeIndex, so a
// variable costs one map node (holding a key of ordinary length) and one pool
// slot: the typed stores need no order and no key of their own, since every
// lookup goes through TypeIndex, whose code says which store holds the value (one
// key, one type, one store).
#ifndef VARX2_STORE_TYPES_H
#define VARX2_STORE_TYPES_H

#include "keys.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Varx2 {

// An owned key text, split once: where the variable name starts is kept beside
// the length, so that the enumeration reads a stored key's pieces without
// searching it for separators. A key of ordinary length is held in the map node
// itself, which spares each variable a heap block of its own: a fifth of the
// memory a variable holds. Lookups and walks are no faster for it.
class KeyText {
public:
    // Keys up to this length (the vessel text, two separators and 30 bytes of
    // names) live in the node; a longer one has a block of its own.
    static constexpr std::size_t kInline = 48;

    explicit KeyText(std::string_view text) : size_(static_cast<std::uint32_t>(text.size())) {
        char* to = size_ <= kInline ? inline_ : (heap_ = new char[size_]);
        if (size_ != 0) std::memcpy(to, text.data(), size_);
        KeyParts parts = SplitKey(text);
        variableBegin_ = static_cast<std::uint32_t>(parts.variable.data() - text.data());
    }
    ~KeyText() {
        if (size_ > kInline) delete[] heap_;
    }
    KeyText(const KeyText&) = delete;
    KeyText& operator=(const KeyText&) = delete;

    std::string_view view() const { return {data(), size_}; }
    // SplitKey(view()), for the well-formed keys the stores hold: the vessel part
    // is the vessel text alone, or that and a generation.
    KeyParts Parts() const {
        const char* text = data();
        const std::size_t vessel = text[kVesselTextWidth] == KeySeparator ? kVesselTextWidth : kVesselPartMaxWidth;
        return {{text, vessel},
                {text + vessel + 1, variableBegin_ - vessel - 2},
                {text + variableBegin_, size_ - variableBegin_}};
    }

private:
    const char* data() const { return size_ <= kInline ? inline_ : heap_; }

    std::uint32_t size_;
    std::uint32_t variableBegin_;
    union {
        char* heap_;
        char inline_[kInline];
    };
};

// Byte order, unsigned, the shorter first where one text is a prefix of the other
// (what std::string_view's comparison does).
struct KeyOrder {
    using is_transparent = void;
    bool operator()(const KeyText& a, const KeyText& b) const { return a.view() < b.view(); }
    bool operator()(const KeyText& a, std::string_view b) const { return a.view() < b; }
    bool operator()(std::string_view a, const KeyText& b) const { return a < b.view(); }
};

struct VariableEntry {
    char code;
    std::uint32_t slot;
    // The log entry (number + 1) last recorded for this variable: a repeated
    // request is checked against it before the log's index is searched.
    std::uint32_t lastActivity = 0;
};

using TypeIndexMap = std::map<KeyText, VariableEntry, KeyOrder>;
// kInline fills the node's heap chunk: anything added to the node would move
// every variable to the next chunk size.
static_assert(sizeof(void*) != 8 || sizeof(std::pair<const KeyText, VariableEntry>) <= 72,
              "a TypeIndex node outgrows its heap chunk");

// A plain value as its bytes. Doubles, vectors and matrices are copied in and
// out of the stores as bytes, never as doubles: a copy typed as a double may go
// through the x87 unit on 32-bit x86, which makes a signalling NaN quiet. So
// every value comes back bit for bit, on every platform.
template <typename T>
struct HeldBytes {
    alignas(T) unsigned char bytes[sizeof(T)];
};

// Values of one type, addressed by slot; freed slots are reused.
template <typename T>
class ValuePool {
    // Doubles and the vectors and matrices of them (unions or classes); numbers
    // of other kinds and pointers are held as themselves.
    static constexpr bool kAsBytes = std::is_trivially_copyable_v<T> &&
                                     (std::is_floating_point_v<T> || std::is_class_v<T> || std::is_union_v<T>);
    // Plain bytes for bool: std::vector<bool> hands out no references.
    using Stored = std::conditional_t<std::is_same_v<T, bool>, unsigned char,
                                      std::conditional_t<kAsBytes, HeldBytes<T>, T>>;

    static void Assign(Stored& held, const T& value) {
        if constexpr (kAsBytes) {
            std::memcpy(held.bytes, &value, sizeof(T));
        } else {
            held = value;
        }
    }

public:
    std::uint32_t Add(const T& value) {
        if (!free_.empty()) {
            std::uint32_t slot = free_.back();
            free_.pop_back();
            Assign(values_[slot], value);
            return slot;
        }
        values_.emplace_back();
        Assign(values_.back(), value);
        return static_cast<std::uint32_t>(values_.size() - 1);
    }
    // Overwrites the value in `slot`. A text much shorter than the buffer it
    // would be assigned into gets a buffer of its own size instead: assignment
    // keeps the longer buffer, which a variable put once long and then short
    // every frame would hold for as long as it lives. Any other assignment keeps
    // the buffer (a text of about the same length put again allocates nothing).
    void Set(std::uint32_t slot, const T& value) {
        Stored& held = values_[slot];
        if constexpr (std::is_same_v<T, std::string>) {
            if (held.capacity() > kKeptTextCapacity && value.size() < held.capacity() / 4) {
                Stored(value).swap(held);
                return;
            }
        }
        Assign(held, value);
    }
    void Remove(std::uint32_t slot) {
        // A text's memory goes now, not at reuse: assigning an empty value would
        // keep the buffer, so the old value is swapped out and destroyed.
        Stored gone{};
        std::swap(values_[slot], gone);
        free_.push_back(slot);
    }
    // The held value itself, for the kinds not held as bytes.
    Stored& operator[](std::uint32_t slot) { return values_[slot]; }
    void Load(std::uint32_t slot, T* out) const {
        if constexpr (kAsBytes) {
            std::memcpy(out, values_[slot].bytes, sizeof(T));
        } else {
            *out = values_[slot];
        }
    }
    std::size_t size() const { return values_.size() - free_.size(); }

private:
    // A text buffer up to this capacity is always reused.
    static constexpr std::size_t kKeptTextCapacity = 64;

    std::vector<Stored> values_;
    std::vector<std::uint32_t> free_;
};

}  // namespace Varx2

#endif
