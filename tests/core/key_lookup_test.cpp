// The hash index over TypeIndex's keys (core/src/key_lookup.h): after any mix of
// inserts and erases it finds exactly the nodes the map holds. Erasing from the
// middle of a probe run is where such an index goes wrong: a key past the hole
// must still be found, and no erased key may be.
#include "key_lookup.h"
#include "keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Varx2;

namespace {

std::string Key(int i) {
    // As the stores' keys are: the vessel text, the module, the variable.
    const std::string module = "Mod" + std::to_string(i % 7), variable = "Var" + std::to_string(i);
    return MakeKey(module.c_str(), variable.c_str(), reinterpret_cast<OBJHANDLE>(0x1000 + 16 * (i % 10)),
                   VesselTest::kSkip);
}

// Every key of the map is found at its own node, and none of `gone` is.
void ExpectExactly(const KeyLookup& lookup, TypeIndexMap& map, const std::vector<std::string>& gone) {
    ASSERT_EQ(lookup.Size(), map.size());
    for (auto it = map.begin(); it != map.end(); ++it) {
        TypeIndexMap::iterator found;
        ASSERT_TRUE(lookup.Find(it->first.view(), &found)) << "lost a key";
        ASSERT_TRUE(found == it);
    }
    for (const std::string& key : gone) {
        TypeIndexMap::iterator found;
        ASSERT_FALSE(lookup.Find(key, &found)) << "found an erased key";
    }
}

struct Order {
    const char* name;
    // The order in which the keys 0 .. n-1 are erased.
    std::vector<int> (*erasing)(int n);
};

std::vector<int> Ascending(int n) {
    std::vector<int> v(n);
    for (int i = 0; i < n; ++i) v[i] = i;
    return v;
}
std::vector<int> Descending(int n) {
    std::vector<int> v = Ascending(n);
    std::reverse(v.begin(), v.end());
    return v;
}
std::vector<int> EveryOtherFirst(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; i += 2) v.push_back(i);
    for (int i = 1; i < n; i += 2) v.push_back(i);
    return v;
}
std::vector<int> Shuffled(int n) {
    std::vector<int> v = Ascending(n);
    std::shuffle(v.begin(), v.end(), std::mt19937(24));
    return v;
}

TEST(KeyLookup, FindsExactlyTheMapsKeysThroughInsertsAndErases) {
    const Order orders[] = {
        {"ascending", Ascending}, {"descending", Descending}, {"every other first", EveryOtherFirst},
        {"shuffled", Shuffled}};
    const int n = 600;   // enough to grow the table several times
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        TypeIndexMap map;
        KeyLookup lookup;
        std::vector<TypeIndexMap::iterator> nodes;
        for (int i = 0; i < n; ++i) {
            auto it = map.emplace(std::piecewise_construct, std::forward_as_tuple(Key(i)),
                                  std::forward_as_tuple(VariableEntry{'d', static_cast<std::uint32_t>(i)}))
                          .first;
            lookup.Insert(it);
            nodes.push_back(it);
        }
        ExpectExactly(lookup, map, {});
        std::vector<std::string> gone;
        const std::vector<int> erasing = order.erasing(n);
        for (std::size_t k = 0; k < erasing.size(); ++k) {
            const int i = erasing[k];
            gone.push_back(Key(i));
            lookup.Erase(nodes[i]);
            map.erase(nodes[i]);
            if (k % 37 == 0 || k + 1 == erasing.size()) ExpectExactly(lookup, map, gone);
            if (HasFatalFailure()) return;
        }
        // Erased keys put back are found again, at their new nodes.
        for (int i = 0; i < n; i += 3) {
            auto it = map.emplace(std::piecewise_construct, std::forward_as_tuple(Key(i)),
                                  std::forward_as_tuple(VariableEntry{'i', 0}))
                          .first;
            lookup.Insert(it);
        }
        gone.clear();
        for (int i = 0; i < n; ++i)
            if (i % 3 != 0) gone.push_back(Key(i));
        ExpectExactly(lookup, map, gone);
    }
}

}  // namespace
