// A command checks for an export only as it calls it, so that a core lacking one
// fails only the commands that need it, and names the export.
#include "core_commands.h"
#include "script_error.h"
#include "script_values.h"
#include "value_text.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace core_commands {

namespace {

constexpr unsigned kMostTextBytes = 1u << 24;
constexpr long kMostCapacity = 1L << 20;
constexpr long kMostResults = 1000000;        // a reading that goes on longer has lost its way

using varx::ValueKind;

// The TYPE word of each of the core's value types, and the words a put takes.
TypeInfo InfoOf(ValueType type) {
    return varx::VisitValueType(type, [type](auto row) {
        return TypeInfo{decltype(row)::word, type, decltype(row)::values};
    });
}

// A copied value is an integer, a truth value or numbers (a double, or the
// doubles of a vector or a matrix, row by row); these are its doubles.
template <typename Held>
double* DoublesOf(Held& value) {
    if constexpr (std::is_same_v<Held, double>) return &value;
    else return value.data;
}

// A copied value from its words (as many as its row says), or ScriptError.
template <typename Row>
typename Row::Held ReadCopy(const std::vector<std::string>& words) {
    using Held = typename Row::Held;
    static_assert(Row::kind == ValueKind::kCopy);
    Held value{};
    if constexpr (std::is_same_v<Held, bool>) {
        value = ParseBool(words[0], Row::what);
    } else if constexpr (std::is_integral_v<Held>) {
        value = ParseInt(words[0], Row::what);
    } else {
        double* numbers = DoublesOf(value);
        for (std::size_t i = 0; i < words.size() && i < static_cast<std::size_t>(Row::values); ++i)
            numbers[i] = ParseNumber(words[i], Row::what);
    }
    return value;
}

// A value's text as the monitor lists it.
template <typename Row>
std::string TextOf(const typename Row::Held& value) {
    std::string text;
    Row::text(&text, value);
    return text;
}

bool OwnArg(const std::string& word) {
    if (word == "own") return true;   // the requester's own are left out
    if (word == "all") return false;
    throw ScriptError("own or all expected, not " + OutputWord(word));
}

template <typename Fn>
Fn Need(Fn fn, const char* name) {
    if (fn == nullptr) throw ScriptError(std::string("the core has no export ") + name);
    return fn;
}
#define EXPORT(core, name) Need((core).name, #name)

// One export call with N text outputs, by the core's two-call protocol
// (varx::ReadTexts). call(buffers, sizes) makes the call; beforeSecond puts back
// what the first call moved on (the log's cursor) before the second. The texts
// are set only when the export answers true; a core that breaks the protocol
// ends the script.
template <std::size_t N, typename Call, typename BeforeSecond>
bool CallWithTexts(std::array<std::string, N>* texts, Call call, BeforeSecond beforeSecond) {
    varx::TextRoom<N> room;
    std::array<std::string_view, N> views;
    unsigned reported = 0;
    switch (varx::ReadTexts(room, &views, call, beforeSecond, kMostTextBytes, &reported)) {
    case varx::TextRead::kDone:
        for (std::size_t i = 0; i < N; ++i) (*texts)[i] = std::string(views[i]);
        return true;
    case varx::TextRead::kRefused:
        return false;
    case varx::TextRead::kTooLarge:
        throw ScriptError("the core reported a text of " + std::to_string(reported) + " bytes");
    case varx::TextRead::kGrown:
        throw ScriptError("the core reported larger texts again on the second call");
    }
    return false;
}

template <std::size_t N, typename Call>
bool CallWithTexts(std::array<std::string, N>* texts, Call call) {
    return CallWithTexts(texts, call, [] {});
}

// A buffer of exactly `capacity` bytes for a direct call, followed by guard
// bytes that show whether the core wrote past the capacity it was given.
class GuardedBuffer {
public:
    explicit GuardedBuffer(unsigned capacity) : capacity_(capacity), bytes_(capacity + kGuard, kGuardByte) {
        if (capacity > 0) bytes_[0] = '\0';
    }
    char* data() { return bytes_.data(); }
    std::string Text() const {
        for (std::size_t i = capacity_; i < bytes_.size(); ++i)
            if (bytes_[i] != kGuardByte) throw ScriptError("the core wrote past the capacity of the buffer");
        return capacity_ > 0 ? std::string(bytes_.data(), strnlen(bytes_.data(), capacity_)) : std::string();
    }

private:
    static constexpr std::size_t kGuard = 16;
    static constexpr char kGuardByte = 0x5A;
    unsigned capacity_;
    std::vector<char> bytes_;
};

}  // namespace

TypeInfo TypeArg(const std::string& word) {
    for (ValueType type : varx::kValueTypes)
        if (word == InfoOf(type).word) return InfoOf(type);
    std::string all;
    for (ValueType type : varx::kValueTypes) all += std::string(all.empty() ? "" : " ") + InfoOf(type).word;
    throw ScriptError("TYPE must be one of " + all + ", not " + OutputWord(word));
}

void CheckPut(const Args& a) {
    const TypeInfo t = TypeArg(a[2]);
    const std::size_t want = 3 + static_cast<std::size_t>(t.values) + 1;
    if (a.size() != want)
        throw UsageError("a " + std::string(t.word) + " takes " + std::to_string(t.values) +
                         (t.values == 1 ? " value" : " values"));
    const std::vector<std::string> v(a.begin() + 3, a.end() - 1);
    varx::VisitValueType(t.type, [&v](auto row) {
        using Row = decltype(row);
        if constexpr (Row::kind == ValueKind::kCopy) ReadCopy<Row>(v);
        else if constexpr (Row::kind == ValueKind::kAddress) ScriptNames::CheckLabel(v[0]);
        // any name for a handle (objects are made as the script runs), any text
    });
}

void CheckGet(const Args& a) {
    const TypeInfo t = TypeArg(a[3]);
    if (a.size() > 5) {
        ParseIntIn(a[5], "CAPACITY", 0, kMostCapacity);
        if (varx::KindOf(t.type) != ValueKind::kText) throw ScriptError("CAPACITY goes with text only");
    }
}

void CheckFind(const Args& a) {
    OwnArg(a[4]);
    if (a.size() > 5) ParseInt(a[5], "INDEX");
}

void CheckLog(const Args& a) { OwnArg(a[1]); }

void CheckVersion(const Args& a) {
    if (a.size() > 1) ParseIntIn(a[1], "CAPACITY", 0, kMostCapacity);
}

void Put(CommandContext& context, const Args& a) {
    const TypeInfo t = TypeArg(a[2]);
    const char* module = a[0].c_str();
    const char* variable = a[1].c_str();
    const OBJHANDLE vessel = context.Names().HandleArg(a.back());
    const std::vector<std::string> v(a.begin() + 3, a.end() - 1);
    // The value is read from its words first, then the export is looked for.
    const bool done = varx::VisitValueType(t.type, [&](auto row) {
        using Row = decltype(row);
        using Held = typename Row::Held;
        auto put = [&context](auto... arguments) { return Need(Row::Put(context.Core()), Row::PutName)(arguments...); };
        if constexpr (Row::kind == ValueKind::kCopy) {
            const Held value = ReadCopy<Row>(v);
            return put(module, variable, &value, vessel);
        } else if constexpr (Row::kind == ValueKind::kObject) {
            const Held value = context.Names().HandleArg(v[0]);
            return put(module, variable, &value, vessel);
        } else if constexpr (Row::kind == ValueKind::kText) {
            return put(module, variable, v[0].c_str(), vessel);
        } else {
            const auto value = static_cast<Held>(context.Names().LabelAddress(v[0]));
            return put(module, variable, value, vessel);
        }
    });
    context.Print(BoolText(done));
}

void Get(CommandContext& context, const Args& a) {
    const TypeInfo t = TypeArg(a[3]);
    const char* requester = a[0].c_str();
    const char* module = a[1].c_str();
    const char* variable = a[2].c_str();
    const OBJHANDLE vessel = context.Names().HandleArg(a[4]);
    const bool direct = a.size() > 5;
    if (direct && varx::KindOf(t.type) != ValueKind::kText) throw ScriptError("CAPACITY goes with text only");
    const auto capacity = direct ? static_cast<unsigned>(ParseIntIn(a[5], "CAPACITY", 0, kMostCapacity)) : 0u;

    varx::Client& core = context.Core();
    auto result = [&context](bool done, const std::string& value) { context.Print(done ? "true " + value : "false"); };
    // A value of numbers: an expectation compares the numbers themselves.
    auto numbers = [&context](bool done, const double* values, int n, std::string shown) {
        if (!done) return context.Print("false");
        context.Print({{"true", {}}, context.NumbersWord(values, n, std::move(shown))});
    };
    varx::VisitValueType(t.type, [&](auto row) {
        using Row = decltype(row);
        using Held = typename Row::Held;
        auto get = Need(Row::Get(core), Row::GetName);
        if constexpr (Row::kind == ValueKind::kText) {
            if (direct) {
                GuardedBuffer buffer(capacity);
                unsigned size = capacity;
                bool done = get(requester, module, variable, buffer.data(), &size, vessel);
                return result(done, OutputWord(buffer.Text()) + " " + std::to_string(size));
            }
            std::array<std::string, 1> text;
            bool done = CallWithTexts(&text, [&](char** b, unsigned* s) {
                return get(requester, module, variable, b[0], &s[0], vessel);
            });
            return result(done, OutputWord(text[0]));
        } else {
            Held value{};
            bool done = get(requester, module, variable, &value, vessel);
            if constexpr (Row::kind == ValueKind::kObject) {
                return result(done, OutputWord(context.Names().HandleName(value)));
            } else if constexpr (Row::kind == ValueKind::kAddress) {
                return result(done, OutputWord(context.Names().LabelName(value)));
            } else if constexpr (std::is_same_v<Held, bool>) {
                return result(done, TextOf<Row>(value));
            } else if constexpr (std::is_integral_v<Held>) {
                // An integer's word stands for its number, whatever --exact says.
                if (!done) return context.Print("false");
                return context.Print({{"true", {}}, {TextOf<Row>(value), {static_cast<double>(value)}}});
            } else {
                return numbers(done, DoublesOf(value), Row::values, TextOf<Row>(value));
            }
        }
    });
}

void Del(CommandContext& context, const Args& a) {
    const OBJHANDLE vessel = context.Names().HandleArg(a[2]);
    context.Print(BoolText(EXPORT(context.Core(), VnxDel_any_v1)(a[0].c_str(), a[1].c_str(), vessel)));
}

void Find(CommandContext& context, const Args& a) {
    const OBJHANDLE vesselFilter = context.Names().HandleArg(a[3]);
    const bool excludeOwn = OwnArg(a[4]);
    const bool one = a.size() > 5;
    const int first = one ? ParseInt(a[5], "INDEX") : 0;
    auto find = EXPORT(context.Core(), VnxFind_v1);

    // One call at `index`; prints its line and answers the export's result.
    auto call = [&](int index) {
        char type = 0;
        OBJHANDLE vessel = nullptr;
        std::array<std::string, 2> names;
        bool found = CallWithTexts(&names, [&](char** b, unsigned* s) {
            return find(&type, b[0], &s[0], b[1], &s[1], &vessel, &index, a[0].c_str(), a[1].c_str(), a[2].c_str(),
                        vesselFilter, excludeOwn);
        });
        context.Print(found ? Joined({"true", OutputWord(std::string(1, type)), OutputWord(names[0]),
                                      OutputWord(names[1]), OutputWord(context.Names().HandleName(vessel))})
                            : "false");
        return found;
    };
    if (one) {
        call(first);
        return;
    }
    for (long index = 0; call(static_cast<int>(index));)
        if (++index >= kMostResults) throw ScriptError("the enumeration did not end after " + std::to_string(index));
}

void Log(CommandContext& context, const Args& a) {
    const bool excludeOwn = OwnArg(a[1]);
    auto getLog = EXPORT(context.Core(), VnxGet_log_v1);
    int cursor = 0;
    for (long entries = 0;; ++entries) {
        if (entries >= kMostResults) throw ScriptError("the log reading did not end after " + std::to_string(entries));
        const int before = cursor;
        char kind = 0;
        bool success = false;
        std::array<std::string, 4> fields;   // requester, module, variable, vessel
        bool delivered = CallWithTexts(
            &fields,
            [&](char** b, unsigned* s) {
                return getLog(&kind, b[0], &s[0], b[1], &s[1], b[2], &s[2], b[3], &s[3], &success, &cursor,
                              a[0].c_str(), excludeOwn);
            },
            [&] { cursor = before; });   // the same entry again, with larger buffers
        if (!delivered) {
            context.Print("false");
            return;
        }
        context.Print(Joined({"true", OutputWord(std::string(1, kind)), OutputWord(fields[0]), OutputWord(fields[1]),
                              OutputWord(fields[2]), OutputWord(fields[3]), BoolText(success)}));
        if (cursor <= before) throw ScriptError("the core did not move the log's cursor on");
    }
}

void ResetLog(CommandContext& context, const Args&) {
    context.Print(BoolText(EXPORT(context.Core(), VnxRst_log_v1)()));
}

void Version(CommandContext& context, const Args& a) {
    auto getVersion = EXPORT(context.Core(), VnxGet_ver_v1);
    if (a.size() > 1) {
        const auto capacity = static_cast<unsigned>(ParseIntIn(a[1], "CAPACITY", 0, kMostCapacity));
        GuardedBuffer buffer(capacity);
        unsigned size = capacity;
        bool done = getVersion(a[0].c_str(), buffer.data(), &size);
        context.Print(done ? Joined({"true", OutputWord(buffer.Text()), std::to_string(size)}) : "false");
        return;
    }
    std::array<std::string, 1> text;
    bool done = CallWithTexts(&text, [&](char** b, unsigned* s) { return getVersion(a[0].c_str(), b[0], &s[0]); });
    context.Print(done ? "true " + OutputWord(text[0]) : "false");
}

void ObjType(CommandContext& context, const Args& a) {
    auto objectType = EXPORT(context.Core(), VnxObj_typ_v1);
    if (a[0] == "badaddr") {
        context.Print(std::to_string(objectType(static_cast<const OBJHANDLE*>(context.UnreadableAddress()))));
        return;
    }
    const OBJHANDLE handle = context.Names().HandleArg(a[0]);
    context.Print(std::to_string(objectType(&handle)));
}

}  // namespace core_commands
