// varx::ReadTexts and varx::ReadText (varx_client.h), the two-call text protocol,
// against a scripted core: each call of the export takes the next answer of a
// script, so that every outcome is reached on purpose, the ones a real core only
// gives in a race (a text that grows between the two calls) included.
#include "varx_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using varx::kFirstTextCapacity;
using varx::TextRead;

// How the scripted core writes a text into a buffer.
enum class Writes {
    kConvention,    // the text and its terminator, only when its length is below the capacity
    kAsMuchAsFits,  // a broken core: as many bytes as the capacity holds, no terminator
};

// One answer of the scripted export: its result and, when it answers true, the
// text of each output. Whichever way it writes, every size becomes the text's
// length + 1, as the core reports it, unless `sizes` says otherwise (a broken
// core's report).
struct Answer {
    Answer(bool r, std::vector<std::string> t, Writes w = Writes::kConvention, std::vector<unsigned> s = {})
        : result(r), texts(std::move(t)), writes(w), sizes(std::move(s)) {}
    bool result;
    std::vector<std::string> texts;
    Writes writes;
    std::vector<unsigned> sizes;
};

class ScriptedCore {
public:
    explicit ScriptedCore(std::vector<Answer> script) : script_(std::move(script)) {}

    bool Call(char** buffers, unsigned* sizes, std::size_t n) {
        capacities.emplace_back(sizes, sizes + n);
        events += 'C';
        if (calls_ >= script_.size()) return false;   // beyond the script: a test's own fault shows as refused
        const Answer& a = script_[calls_++];
        if (!a.result) return false;
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& text = a.texts[i];
            const unsigned capacity = sizes[i];
            if (a.writes == Writes::kConvention) {
                if (text.size() < capacity) std::memcpy(buffers[i], text.c_str(), text.size() + 1);
            } else {
                std::memcpy(buffers[i], text.data(), std::min<std::size_t>(text.size(), capacity));
            }
            sizes[i] = a.sizes.empty() ? static_cast<unsigned>(text.size() + 1) : a.sizes[i];
        }
        return true;
    }
    void BeforeSecond() { events += 'B'; }

    std::vector<std::vector<unsigned>> capacities;   // what each call was given
    std::string events;                              // C: a call, B: the reset before the second

private:
    std::vector<Answer> script_;
    std::size_t calls_ = 0;
};

// A text of n letters.
std::string Long(std::size_t n, char letter = 'L') { return std::string(n, letter); }

struct Case {
    Case(const char* n, std::vector<Answer> s, unsigned most, TextRead r, std::array<std::string, 2> v,
         std::vector<std::vector<unsigned>> c, const char* e, unsigned large = 0)
        : name(n), script(std::move(s)), mostBytes(most), read(r), views(std::move(v)), capacities(std::move(c)),
          events(e), tooLarge(large) {}
    const char* name;
    std::vector<Answer> script;
    unsigned mostBytes;
    TextRead read;
    std::array<std::string, 2> views;               // on kDone and kGrown
    std::vector<std::vector<unsigned>> capacities;  // of each call made
    const char* events;
    unsigned tooLarge;                              // reported on kTooLarge
};

constexpr unsigned kAny = ~0u;
constexpr unsigned kFirst = kFirstTextCapacity;

TEST(ReadTexts, EveryOutcomeOfTheTwoCalls) {
    const std::string l63 = Long(63), l64 = Long(64), l100 = Long(100), l200 = Long(200);
    const Case cases[] = {
        {"texts that fit take one call", {{true, {"ModA", "Throttle"}}}, kAny, TextRead::kDone,
         {"ModA", "Throttle"}, {{kFirst, kFirst}}, "C"},
        {"empty texts", {{true, {"", ""}}}, kAny, TextRead::kDone, {"", ""}, {{kFirst, kFirst}}, "C"},
        {"63 letters are the most a first buffer holds", {{true, {l63, "x"}}}, kAny, TextRead::kDone, {l63, "x"},
         {{kFirst, kFirst}}, "C"},
        {"64 letters take a second call, with exactly the sizes reported",
         {{true, {l64, "x"}}, {true, {l64, "x"}}}, kAny, TextRead::kDone, {l64, "x"}, {{kFirst, kFirst}, {65, 2}},
         "CBC"},
        {"a long text in the second output", {{true, {"ModA", l200}}, {true, {"ModA", l200}}}, kAny,
         TextRead::kDone, {"ModA", l200}, {{kFirst, kFirst}, {5, 201}}, "CBC"},
        {"refused at once", {{false, {}}}, kAny, TextRead::kRefused, {}, {{kFirst, kFirst}}, "C"},
        {"refused at the second call (the entry went in between)", {{true, {l100, "x"}}, {false, {}}}, kAny,
         TextRead::kRefused, {}, {{kFirst, kFirst}, {101, 2}}, "CBC"},
        {"a text above the reader's limit is not asked for", {{true, {"ModA", l100}}}, 80, TextRead::kTooLarge, {},
         {{kFirst, kFirst}}, "C", 101},
        {"a text at the reader's limit is", {{true, {"ModA", l100}}, {true, {"ModA", l100}}}, 101, TextRead::kDone,
         {"ModA", l100}, {{kFirst, kFirst}, {5, 101}}, "CBC"},
        {"grown between the calls: the core writes nothing it cannot fit",
         {{true, {l100, "x"}}, {true, {l200, "x"}}}, kAny, TextRead::kGrown, {"", "x"}, {{kFirst, kFirst}, {101, 2}},
         "CBC"},
        {"grown, from a core that writes what fits: cut at the size first reported",
         {{true, {l100, "x"}}, {true, {Long(200, 'G'), "x"}, Writes::kAsMuchAsFits}}, kAny, TextRead::kGrown,
         {Long(101, 'G'), "x"}, {{kFirst, kFirst}, {101, 2}}, "CBC"},
        {"a first buffer filled without a terminator is asked for again",
         {{true, {Long(70, 'U'), "x"}, Writes::kAsMuchAsFits}, {true, {Long(70, 'U'), "x"}}}, kAny,
         TextRead::kDone, {Long(70, 'U'), "x"}, {{kFirst, kFirst}, {71, 2}}, "CBC"},
        {"a first buffer filled without a terminator, reported as fitting, ends at its capacity",
         {{true, {Long(70, 'U'), "x"}, Writes::kAsMuchAsFits, {kFirst, 2}}}, kAny, TextRead::kDone,
         {Long(kFirst, 'U'), "x"}, {{kFirst, kFirst}}, "C"},
        {"a size reported as 0 beside a long text gets a buffer of one byte",
         {{true, {"", l200}, Writes::kConvention, {0, 201}}, {true, {"", l200}}}, kAny, TextRead::kDone, {"", l200},
         {{kFirst, kFirst}, {1, 201}}, "CBC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCore core(c.script);
        varx::TextRoom<2> room;
        std::array<std::string_view, 2> views{"untouched", "untouched"};
        unsigned tooLarge = 0;
        const TextRead read = varx::ReadTexts(
            room, &views, [&](char** buffers, unsigned* sizes) { return core.Call(buffers, sizes, 2); },
            [&] { core.BeforeSecond(); }, c.mostBytes, &tooLarge);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(core.capacities, c.capacities);
        EXPECT_EQ(core.events, c.events) << "the reset comes between the calls, and only before a second one";
        EXPECT_EQ(tooLarge, c.tooLarge);
        if (read == TextRead::kDone || read == TextRead::kGrown) {
            for (std::size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(views[i], c.views[i]) << "output " << i;
                EXPECT_EQ(views[i].data()[views[i].size()], '\0') << "a view is a C string, output " << i;
            }
        } else {
            EXPECT_EQ(views[0], "untouched");
            EXPECT_EQ(views[1], "untouched");
        }
    }
}

// The room is reused from read to read: a short text after a long one is the
// short one alone, and a first buffer holds nothing of the last read.
TEST(ReadTexts, AReusedRoomKeepsNothingOfTheLastRead) {
    varx::TextRoom<1> room;
    std::array<std::string_view, 1> view;
    auto readOnce = [&](std::vector<Answer> script) {
        ScriptedCore core(std::move(script));
        return varx::ReadTexts(
            room, &view, [&](char** b, unsigned* s) { return core.Call(b, s, 1); }, [] {});
    };
    ASSERT_EQ(readOnce({{true, {Long(100)}}, {true, {Long(100)}}}), TextRead::kDone);
    ASSERT_EQ(readOnce({{true, {"ab"}}}), TextRead::kDone);
    EXPECT_EQ(view[0], "ab");
    ASSERT_EQ(readOnce({{true, {Long(200)}}, {true, {Long(200)}}}), TextRead::kDone);
    ASSERT_EQ(readOnce({{true, {Long(300)}}, {true, {Long(400)}}}), TextRead::kGrown);
    EXPECT_EQ(view[0], "") << "the larger buffer of the second call starts empty";
}

// ReadText, one text whole: *out changes only when the read delivered.
TEST(ReadText, TheOutputChangesOnlyOnADeliveredRead) {
    struct TextCase {
        const char* name;
        std::vector<Answer> script;
        unsigned mostBytes;
        TextRead read;
        std::string out;
    };
    const TextCase cases[] = {
        {"fits", {{true, {"cruise"}}}, kAny, TextRead::kDone, "cruise"},
        {"long", {{true, {Long(300)}}, {true, {Long(300)}}}, kAny, TextRead::kDone, Long(300)},
        {"refused", {{false, {}}}, kAny, TextRead::kRefused, "before"},
        {"refused the second time", {{true, {Long(300)}}, {false, {}}}, kAny, TextRead::kRefused, "before"},
        {"too large", {{true, {Long(300)}}}, 100, TextRead::kTooLarge, "before"},
        {"grown", {{true, {Long(100)}}, {true, {Long(150, 'G')}, Writes::kAsMuchAsFits}}, kAny, TextRead::kGrown,
         Long(101, 'G')},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCore core(c.script);
        std::string out = "before";
        EXPECT_EQ(varx::ReadText(
                      &out, [&](char* buffer, unsigned* size) { return core.Call(&buffer, size, 1); }, c.mostBytes),
                  c.read);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
