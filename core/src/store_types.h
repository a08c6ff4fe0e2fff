// The containers behind the stores.
//
// TypeIndex is an ordered map from the key text to the variable's type code and
// the slot of its value in the typed store of that code. Each typed store is a
// pool of values addressed by slot. The key text is held once, by TypeIndex, so a
// variable costs one map node, one key allocation and one pool slot: the typed
// stores need no order and no key of their own, since every lookup goes through
// TypeIndex, whose code says which store holds the value (one key, one type, one
// store).
#ifndef VARX2_STORE_TYPES_H
#define VARX2_STORE_TYPES_H

#include "keys.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Varx2 {

// An owned key text in as little memory as it needs, split once: where the variable
// name starts is kept in what would otherwise be padding.
class KeyText {
public:
    explicit KeyText(std::string_view text)
        : data_(new char[text.size()]), size_(static_cast<std::uint32_t>(text.size())) {
        if (size_ != 0) std::memcpy(data_.get(), text.data(), size_);
        KeyParts parts = SplitKey(text);
        variableBegin_ = static_cast<std::uint32_t>(parts.variable.data() - text.data());
    }
    std::string_view view() const { return {data_.get(), size_}; }
    // SplitKey(view()), for the well-formed keys the stores hold.
    KeyParts Parts() const {
        const char* text = data_.get();
        return {{text, kVesselTextWidth},
                {text + kVesselTextWidth + 1, variableBegin_ - kVesselTextWidth - 2},
                {text + variableBegin_, size_ - variableBegin_}};
    }

private:
    std::unique_ptr<char[]> data_;
    std::uint32_t size_;
    std::uint32_t variableBegin_;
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

// Values of one type, addressed by slot; freed slots are reused.
template <typename T>
class ValuePool {
    // Plain bytes for bool: std::vector<bool> hands out no references.
    using Stored = std::conditional_t<std::is_same_v<T, bool>, unsigned char, T>;

public:
    std::uint32_t Add(const T& value) {
        if (!free_.empty()) {
            std::uint32_t slot = free_.back();
            free_.pop_back();
            values_[slot] = value;
            return slot;
        }
        values_.push_back(value);
        return static_cast<std::uint32_t>(values_.size() - 1);
    }
    void Remove(std::uint32_t slot) {
        values_[slot] = Stored();   // a text's memory goes now, not at reuse
        free_.push_back(slot);
    }
    Stored& operator[](std::uint32_t slot) { return values_[slot]; }
    std::size_t size() const { return values_.size() - free_.size(); }

private:
    std::vector<Stored> values_;
    std::vector<std::uint32_t> free_;
};

}  // namespace Varx2

#endif
