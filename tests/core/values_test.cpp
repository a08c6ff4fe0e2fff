// Put and get of plain values, texts and object handles through the exports.
#include "core_library.h"
#include "varx_value_types.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

using namespace testsupport;
using varx::ValueKind;
using varx::ValueType;

namespace {

class Values : public CoreTest {};

// Bitwise equality, which tells -0 from 0 and finds a NaN equal to itself. The three operators
// stand ahead of RoundTrip so that its `out == value` finds them.
bool operator==(const VECTOR3& a, const VECTOR3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool operator==(const MATRIX3& a, const MATRIX3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool operator==(const MATRIX4& a, const MATRIX4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The sentinel must differ from the value, or a get that returned true without writing would pass.
// Both parameters deduce the same T, which is why callers write OBJHANDLE{} and not nullptr. A
// failed ASSERT here leaves only this helper, and the calling test goes on with its next type.
template <typename T, typename Put, typename Get>
void RoundTrip(CoreTest* t, OBJHANDLE vessel, Put put, Get get, T value, T sentinel) {
    ASSERT_TRUE(put("ModA", "var", &value, vessel));
    T out = sentinel;
    ASSERT_TRUE(get("ModB", "ModA", "var", &out, vessel));
    EXPECT_TRUE(out == value);
}

TEST_F(Values, EveryTypeRoundTripsByCopy) {
    MATRIX3 m3;
    MATRIX4 m4;
    // Every element gets its own value (0.25 to 8.25, and -0.5 down to -15.5), so swapped, shifted
    // or dropped elements show.
    for (int i = 0; i < 9; ++i) m3.data[i] = i + 0.25;
    for (int i = 0; i < 16; ++i) m4.data[i] = -i - 0.5;
    // All seven calls use the same vessel, module and variable, so from the second on each put
    // also replaces a value of another type.
    RoundTrip(this, gl01, core.VnxPut_int_v1, core.VnxGet_int_v1, INT_MIN, 0);
    RoundTrip(this, gl01, core.VnxPut_bool_v1, core.VnxGet_bool_v1, true, false);
    RoundTrip(this, gl01, core.VnxPut_double_v1, core.VnxGet_double_v1, 0.5, 0.0);
    RoundTrip(this, gl01, core.VnxPut_VECTOR3_v1, core.VnxGet_VECTOR3_v1, VECTOR3{{1, 2, 3}}, VECTOR3{});
    RoundTrip(this, gl01, core.VnxPut_MATRIX3_v1, core.VnxGet_MATRIX3_v1, m3, MATRIX3{});
    RoundTrip(this, gl01, core.VnxPut_MATRIX4_v1, core.VnxGet_MATRIX4_v1, m4, MATRIX4{});
    RoundTrip(this, gl01, core.VnxPut_OBJHANDLE_v1, core.VnxGet_OBJHANDLE_v1, earth, OBJHANDLE{});
}

// Bit patterns that a floating-point load or store would change or could: a
// signalling NaN comes back quiet from the x87 unit, and a flushing unit turns
// subnormals into zeros.
constexpr std::uint64_t kExactBits[] = {
    0x7FF0000000000001u,   // signalling NaN, smallest payload
    0xFFF4000000000000u,   // signalling NaN, negative
    0x7FF8DEADBEEF0001u,   // quiet NaN with a payload
    0x0000000000000001u,   // smallest subnormal
    0x800FFFFFFFFFFFFFu,   // largest subnormal, negative
    0x8000000000000000u,   // -0
    0x7FF0000000000000u,   // infinity
};
constexpr std::size_t kExactCount = sizeof kExactBits / sizeof kExactBits[0];

// Fills `value`'s doubles with the patterns of kExactBits, from pattern `first`
// on. Written through memory only: a double returned or copied as a double may
// pass through the x87 unit itself.
template <typename T>
void FillExact(T* value, std::size_t first) {
    // The loop below writes whole 8-byte words; any remainder would stay uninitialised and make
    // the comparison meaningless.
    static_assert(sizeof(T) % 8 == 0);
    // The index wraps around the seven patterns: a VECTOR3 filled from pattern 5 holds patterns 5,
    // 6 and 0.
    for (std::size_t i = 0; i < sizeof(T) / 8; ++i)
        std::memcpy(reinterpret_cast<char*>(value) + 8 * i, &kExactBits[(first + i) % kExactCount], 8);
}

// The value's doubles as hexadecimal bit patterns, for comparing and reporting.
template <typename T>
std::string BitsOf(const T& value) {
    // Comparing text instead of doubles is what makes the check exact: with ==, a NaN would differ
    // from itself and -0 would equal 0.
    std::string text;
    for (std::size_t i = 0; i < sizeof(T) / 8; ++i) {
        std::uint64_t word;
        std::memcpy(&word, reinterpret_cast<const char*>(&value) + 8 * i, 8);
        // A space, 16 digits and the terminator take 18 bytes.
        char hex[20];
        std::snprintf(hex, sizeof hex, " %016llx", static_cast<unsigned long long>(word));
        text += hex;
    }
    return text;
}

// Every way a value reaches its slot: the first put (a new slot), a put over it
// (in place), and a put after the delete (a freed slot reused); each read back.
template <typename T, typename Put, typename Get, typename Del>
void ExpectExactRoundTrips(Put put, Get get, Del del, OBJHANDLE vessel, const char* type) {
    // Starting from each pattern in turn puts every pattern into every element of T, and for a
    // plain double tests each one alone.
    for (std::size_t first = 0; first < kExactCount; ++first) {
        SCOPED_TRACE(std::string(type) + " from pattern " + std::to_string(first));
        T value, again, out;
        FillExact(&value, first);
        // One pattern further on, so each word differs from the word of `value` at the same place.
        // `out` is therefore not refilled between gets: one that wrote nothing would leave the
        // previous round's bits and fail the next comparison.
        FillExact(&again, first + 1);
        std::memset(&out, 0x55, sizeof out);
        ASSERT_TRUE(put("ModA", "exact", &value, vessel));
        ASSERT_TRUE(get("ModB", "ModA", "exact", &out, vessel));
        EXPECT_EQ(BitsOf(out), BitsOf(value)) << "new slot";
        ASSERT_TRUE(put("ModA", "exact", &again, vessel));
        ASSERT_TRUE(get("ModB", "ModA", "exact", &out, vessel));
        EXPECT_EQ(BitsOf(out), BitsOf(again)) << "overwritten in place";
        ASSERT_TRUE(del("ModA", "exact", vessel));
        ASSERT_TRUE(put("ModA", "exact", &value, vessel));
        ASSERT_TRUE(get("ModB", "ModA", "exact", &out, vessel));
        EXPECT_EQ(BitsOf(out), BitsOf(value)) << "freed slot reused";
        // Leaves the key absent, so the next round's first put again finds no value to overwrite.
        ASSERT_TRUE(del("ModA", "exact", vessel));
    }
}

TEST_F(Values, FloatingValuesKeepEveryBit) {
    // T is spelled out because no argument of the call carries it.
    ExpectExactRoundTrips<double>(core.VnxPut_double_v1, core.VnxGet_double_v1, core.VnxDel_any_v1, gl01, "double");
    ExpectExactRoundTrips<VECTOR3>(core.VnxPut_VECTOR3_v1, core.VnxGet_VECTOR3_v1, core.VnxDel_any_v1, gl01, "VECTOR3");
    ExpectExactRoundTrips<MATRIX3>(core.VnxPut_MATRIX3_v1, core.VnxGet_MATRIX3_v1, core.VnxDel_any_v1, gl01, "MATRIX3");
    ExpectExactRoundTrips<MATRIX4>(core.VnxPut_MATRIX4_v1, core.VnxGet_MATRIX4_v1, core.VnxDel_any_v1, gl01, "MATRIX4");
}

TEST_F(Values, PutAndGetAreLoggedUnderTheirRequesters) {
    int five = 5, out = 0;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "speed", &five, gl01));
    ASSERT_TRUE(core.VnxGet_int_v1("ModB", "ModA", "speed", &out, gl01));
    EXPECT_EQ(out, 5);
    // Log() gives the newest entry first. A put has no requester argument, so it is logged under
    // the module it writes to, while a get is logged under the reader's own name.
    EXPECT_EQ(Log(), (std::vector<Activity>{{"ModB", 'G', true, "GL-01", "ModA", "speed"},
                                            {"ModA", 'P', true, "GL-01", "ModA", "speed"}}));
}

TEST_F(Values, ValueIsCopiedAtPutTime) {
    double v = 1.0, out = 0;
    ASSERT_TRUE(core.VnxPut_double_v1("ModA", "x", &v, gl01));
    // Had the core kept the pointer, the get would now return 2.0.
    v = 2.0;
    ASSERT_TRUE(core.VnxGet_double_v1("r", "ModA", "x", &out, gl01));
    EXPECT_EQ(out, 1.0);
}

TEST_F(Values, GetUnderAnotherTypeFailsAndLeavesOutputAlone) {
    int five = 5;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "speed", &five, gl01));
    double out = 42.0;
    EXPECT_FALSE(core.VnxGet_double_v1("ModB", "ModA", "speed", &out, gl01));
    EXPECT_EQ(out, 42.0);
    // The key itself is valid, so the failed get is logged, with success false; a refused key
    // leaves no entry (RefusedKeysFailWithoutAnyEntry).
    EXPECT_EQ(Log().front(), (Activity{"ModB", 'G', false, "GL-01", "ModA", "speed"}));
}

// A value of each row of the table of types, and a read of a variable by a
// row's get: the value, or none when the get refuses. A get into fixed memory
// must leave the bytes after the type's own alone.
template <typename Row>
typename Row::Held SampleOf(OBJHANDLE object) {
    using Held = typename Row::Held;
    // Static, so that the put and the later get compute the same address. Each row's instantiation
    // has its own, so two structure rows never share one.
    static char structure;   // whose address stands for a structure's
    // The sample depends only on the row and `object`, so PutSample and ReadsSample each work it
    // out for themselves and agree without passing it along.
    if constexpr (Row::kind == ValueKind::kObject) return object;
    else if constexpr (Row::kind == ValueKind::kText) return Row::word;
    else if constexpr (Row::kind == ValueKind::kAddress) return reinterpret_cast<Held>(&structure);
    else if constexpr (std::is_same_v<Held, bool>) return true;
    else if constexpr (std::is_integral_v<Held>) return -7;
    else if constexpr (std::is_same_v<Held, double>) return 0.25;
    else {
        Held value;
        // The vectors and matrices are left for this branch; three elements become 0.5, 1.5 and
        // 2.5.
        for (std::size_t k = 0; k < sizeof value.data / sizeof value.data[0]; ++k) value.data[k] = k + 0.5;
        return value;
    }
}

// The put exports take their value in three shapes: a text as a character pointer, a structure as
// the address itself, anything else through a pointer to the value. The choice must be `if
// constexpr`, since a branch for another shape would not compile for this row.
template <typename Row>
bool PutSample(CoreLibrary& core, const char* variable, OBJHANDLE vessel, OBJHANDLE object) {
    const auto value = SampleOf<Row>(object);
    if constexpr (Row::kind == ValueKind::kText) return Row::Put(core)("ModA", variable, value.c_str(), vessel);
    else if constexpr (Row::kind == ValueKind::kAddress) return Row::Put(core)("ModA", variable, value, vessel);
    else return Row::Put(core)("ModA", variable, &value, vessel);
}

// Whether the row's get reads `variable` back as the row's sample.
template <typename Row>
bool ReadsSample(CoreLibrary& core, const char* variable, OBJHANDLE vessel, OBJHANDLE object) {
    using Held = typename Row::Held;
    // A text get takes a buffer and its size, so it needs its own check: on a refusal the buffer
    // must keep its first content. The buffer must also be large enough for the longest row's
    // word, which is the sample.
    if constexpr (Row::kind == ValueKind::kText) {
        char buffer[64] = "untouched";
        unsigned size = sizeof buffer;
        if (!Row::Get(core)("ModB", "ModA", variable, buffer, &size, vessel)) {
            EXPECT_STREQ(buffer, "untouched");
            return false;
        }
        return buffer == SampleOf<Row>(object);
    } else {
        // Eight guard bytes follow the room for the value. With a 4-byte int, a successful get may
        // change bytes 0 to 3 only and bytes 4 to 11 must still be 0x5A; after a refusal all
        // twelve must be.
        unsigned char out[sizeof(Held) + 8];
        std::memset(out, 0x5A, sizeof out);
        const bool read = Row::Get(core)("ModB", "ModA", variable, reinterpret_cast<Held*>(out), vessel);
        for (std::size_t i = read ? sizeof(Held) : 0; i < sizeof out; ++i) EXPECT_EQ(out[i], 0x5A) << Row::word;
        const Held sample = SampleOf<Row>(object);
        // False stands for a refusal and for a wrong value alike, so on the row's own type the
        // caller's comparison catches both.
        return read && std::memcmp(out, &sample, sizeof sample) == 0;
    }
}

// Every row of the table of types against every other: a variable put by a
// row's put is listed under the row's code, and read back by the row's get
// only; a get of any other type counts it as absent and writes nothing.
TEST_F(Values, EachTypeOfTheTableIsReadUnderItsOwnTypeOnly) {
    // Each variable is named after its row's word and stays in the store, so the puts add up to
    // one variable for each row by the end. VisitValueType hands the lambda a row object, whose
    // type selects the template instance.
    for (ValueType put : varx::kTableOrder) {
        const std::string variable = varx::VisitValueType(put, [](auto row) { return std::string(row.word); });
        ASSERT_TRUE(varx::VisitValueType(
            put, [&](auto row) { return PutSample<decltype(row)>(core, variable.c_str(), gl01, earth); }))
            << variable;
        const std::vector<Variable> listed = FindAll("finder", "ModA", variable.c_str());
        // Must stop the test on failure, because the next line indexes the first element.
        ASSERT_EQ(listed.size(), 1u) << variable;
        EXPECT_EQ(listed[0].type, varx::CodeOf(put)) << variable;
        for (ValueType get : varx::kTableOrder) {
            const bool read = varx::VisitValueType(
                get, [&](auto row) { return ReadsSample<decltype(row)>(core, variable.c_str(), gl01, earth); });
            EXPECT_EQ(read, get == put) << variable << " read as " << varx::CodeOf(get);
        }
    }
    EXPECT_EQ(FindAll("finder", "ModA").size(), varx::kValueTypeCount) << "one variable, one store";
}

TEST_F(Values, SameTypeOverwritesInPlaceAnotherTypeReplaces) {
    int a = 1, b = 2, iout = 0;
    double d = 3.5, dout = 0;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "v", &a, gl01));
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "v", &b, gl01));
    ASSERT_TRUE(core.VnxGet_int_v1("r", "ModA", "v", &iout, gl01));
    EXPECT_EQ(iout, 2);
    EXPECT_EQ(Log().size(), 2u) << "one P for both int puts, one G; no D";
    ASSERT_TRUE(core.VnxRst_log_v1());
    ASSERT_TRUE(core.VnxPut_double_v1("ModA", "v", &d, gl01));
    // Newest first, so the old int was deleted before the double's put was logged. The deletion is
    // logged under the module that put, not under {core} as when a dead handle removes a variable.
    EXPECT_EQ(Log(), (std::vector<Activity>{{"ModA", 'P', true, "GL-01", "ModA", "v"},
                                            {"ModA", 'D', true, "GL-01", "ModA", "v"}}));
    EXPECT_FALSE(core.VnxGet_int_v1("r", "ModA", "v", &iout, gl01));
    EXPECT_TRUE(core.VnxGet_double_v1("r", "ModA", "v", &dout, gl01));
    EXPECT_EQ(dout, 3.5);
}

TEST_F(Values, SameNamesUnderTwoVesselsAreUnrelated) {
    int one = 1, two = 2, out = 0;
    // The second put would overwrite the first if the vessel were not part of the key; the get
    // then would give 2.
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "v", &one, gl01));
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "v", &two, gl02));
    ASSERT_TRUE(core.VnxGet_int_v1("r", "ModA", "v", &out, gl01));
    EXPECT_EQ(out, 1);
    EXPECT_FALSE(core.VnxGet_int_v1("r", "ModA", "V", &out, gl01)) << "names are case-sensitive";
}

TEST_F(Values, RefusedKeysFailWithoutAnyEntry) {
    // No object is created after this deletion, so no new vessel can take over the address and
    // make the handle good again.
    OBJHANDLE gone = simCreateVessel("gone");
    simDeleteObject(gone);
    // The literal is split because a hex escape runs on over every hex digit, and would take in
    // the b. The string must outlive `cases`, which keeps pointers into it.
    const std::string sep = "a\xBA" "b";
    struct Case { const char* module; const char* variable; OBJHANDLE vessel; } cases[] = {
        {"ModA", "v", earth}, {"ModA", "v", nullptr}, {"ModA", "v", gone},
        {"", "v", gl01}, {"ModA", "", gl01}, {sep.c_str(), "v", gl01}, {"ModA", sep.c_str(), gl01},
    };
    // Each case spoils one part of the key: the first three the vessel (a live object that is no
    // vessel, null, deleted), the other four a name (empty, or containing the 0xBA byte). The
    // remaining arguments are good, so the key alone explains the refusal.
    for (const Case& c : cases) {
        int i = 1;
        EXPECT_FALSE(core.VnxPut_int_v1(c.module, c.variable, &i, c.vessel));
        EXPECT_FALSE(core.VnxGet_int_v1("r", c.module, c.variable, &i, c.vessel));
        EXPECT_FALSE(core.VnxPut_c_str_v1(c.module, c.variable, "t", c.vessel));
        EXPECT_FALSE(core.VnxPut_OBJHANDLE_v1(c.module, c.variable, &earth, c.vessel));
    }
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(FindAll().empty());
}

TEST_F(Values, NullPointersFailWithoutAnyEntry) {
    int i = 1;
    char buf[8];
    unsigned size = sizeof buf;
    // Both variables exist before the log is cleared, so the calls on them below fail for their
    // null pointer and not for a missing variable.
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "v", &i, gl01));
    ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", "t", "abc", gl01));
    ASSERT_TRUE(core.VnxRst_log_v1());
    EXPECT_FALSE(core.VnxPut_int_v1(nullptr, "v", &i, gl01));
    EXPECT_FALSE(core.VnxPut_int_v1("ModA", nullptr, &i, gl01));
    EXPECT_FALSE(core.VnxPut_int_v1("ModA", "v", nullptr, gl01));
    EXPECT_FALSE(core.VnxPut_c_str_v1("ModA", "t", nullptr, gl01));
    // Here the pointer to the handle is null. A pointer to a null handle is a different case,
    // which removes the variable and logs it (HandlePutOfDeadObjectRemovesTheVariable).
    EXPECT_FALSE(core.VnxPut_OBJHANDLE_v1("ModA", "h", nullptr, gl01));
    EXPECT_FALSE(core.VnxGet_int_v1(nullptr, "ModA", "v", &i, gl01));
    EXPECT_FALSE(core.VnxGet_int_v1("r", "ModA", "v", nullptr, gl01));
    EXPECT_FALSE(core.VnxGet_OBJHANDLE_v1("r", "ModA", "h", nullptr, gl01));
    EXPECT_FALSE(core.VnxGet_c_str_v1("r", "ModA", "t", buf, nullptr, gl01));
    // A null buffer is refused because the size is 8; with a size of 0 it is a valid way to ask
    // for the length, as TextGet does.
    EXPECT_FALSE(core.VnxGet_c_str_v1("r", "ModA", "t", nullptr, &size, gl01));
    EXPECT_TRUE(Log().empty());
    ASSERT_TRUE(core.VnxGet_int_v1("r", "ModA", "v", &i, gl01)) << "the variable is still there";
}

// `capacity` is the size passed in and `reported` the size passed back, both counting the
// terminator: "abc" reports 4 whatever the capacity, and is copied only from capacity 4 up.
struct TextCase { const char* stored; unsigned capacity; bool copied; unsigned reported; };
// Lets the test framework print a failing case readably.
std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << '"' << c.stored << "\" with capacity " << c.capacity;
}

class TextGet : public CoreTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextGet, FollowsTheBufferProtocol) {
    const TextCase& c = GetParam();
    ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", "t", c.stored, gl01));
    // Must stay larger than every capacity in the cases (200 at most), since the last check reads
    // the byte at index `capacity`.
    char buffer[300];
    std::memset(buffer, '#', sizeof buffer);
    unsigned size = c.capacity;
    // A text that does not fit still makes the get return true: the caller learns of it from a
    // reported size above the one it passed.
    ASSERT_TRUE(core.VnxGet_c_str_v1("r", "ModA", "t", c.capacity ? buffer : nullptr, &size, gl01));
    EXPECT_EQ(size, c.reported);
    if (c.copied) {
        EXPECT_STREQ(buffer, c.stored);
    } else {
        EXPECT_EQ(buffer[0], '#');
    }
    // For "abc" with capacity 4 the text and its terminator fill bytes 0 to 3, and byte 4 must be
    // untouched.
    EXPECT_EQ(buffer[c.capacity], '#') << "nothing written past the capacity";
}

INSTANTIATE_TEST_SUITE_P(Cases, TextGet, ::testing::Values(
    TextCase{"abc", 4, true, 4},
    TextCase{"abc", 3, false, 4},
    TextCase{"abc", 0, false, 4},
    TextCase{"abc", 200, true, 4},
    TextCase{"", 1, true, 1},
    TextCase{"", 0, false, 1}));

TEST_F(Values, MissingTextFailsAndLeavesSizeAlone) {
    unsigned size = 16;
    char buffer[16] = "untouched";
    EXPECT_FALSE(core.VnxGet_c_str_v1("r", "ModA", "nothing", buffer, &size, gl01));
    // Unlike a buffer that is too small, an absent variable reports no size, so only the return
    // value tells the two apart.
    EXPECT_EQ(size, 16u);
    EXPECT_STREQ(buffer, "untouched");
}

TEST_F(Values, TextIsCopiedAtPutTime) {
    char text[] = "first";
    ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", "t", text, gl01));
    // Same length as "first", so it fits the array, and a kept pointer would read back as "xxxxx".
    std::strcpy(text, "xxxxx");
    char out[16];
    unsigned size = sizeof out;
    ASSERT_TRUE(core.VnxGet_c_str_v1("r", "ModA", "t", out, &size, gl01));
    EXPECT_STREQ(out, "first");
}

TEST_F(Values, HandlePutAcceptsAnyLiveObject) {
    OBJHANDLE star = simCreateObject(OBJTP_STAR, "Sun");
    // The three puts overwrite one variable and gl02 comes last, so the star can be deleted
    // without leaving its handle in the store.
    for (OBJHANDLE h : {earth, star, gl02}) EXPECT_TRUE(core.VnxPut_OBJHANDLE_v1("ModA", "target", &h, gl01));
    simDeleteObject(star);
}

TEST_F(Values, HandlePutOfDeadObjectRemovesTheVariable) {
    OBJHANDLE gone = simCreateObject(OBJTP_GENERIC, "debris");
    simDeleteObject(gone);
    int i = 7;
    for (OBJHANDLE bad : {OBJHANDLE{}, gone}) {
        // Put again for each bad handle, since the round before removed it; the cleared log then
        // shows only what the bad put and the get after it cause.
        ASSERT_TRUE(core.VnxPut_int_v1("ModA", "target", &i, gl01));
        ASSERT_TRUE(core.VnxRst_log_v1());
        EXPECT_FALSE(core.VnxPut_OBJHANDLE_v1("ModA", "target", &bad, gl01));
        EXPECT_FALSE(core.VnxGet_int_v1("r", "ModA", "target", &i, gl01)) << "the int was removed";
        auto log = Log();
        ASSERT_EQ(log.size(), 2u);
        // The older of the two entries: the core removed the int in its own name. The other is the
        // failed get, so the refused put itself is not logged.
        EXPECT_EQ(log[1], (Activity{"{core}", 'D', true, "GL-01", "ModA", "target"}));
    }
}

TEST_F(Values, HandleGetOfDeadObjectFailsAndRemovesTheVariable) {
    OBJHANDLE target = simCreateObject(OBJTP_GENERIC, "debris");
    ASSERT_TRUE(core.VnxPut_OBJHANDLE_v1("ModA", "target", &target, gl01));
    simDeleteObject(target);
    OBJHANDLE out = nullptr;
    EXPECT_FALSE(core.VnxGet_OBJHANDLE_v1("ModB", "ModA", "target", &out, gl01));
    EXPECT_EQ(out, target) << "the stale value was copied out before the check";
    auto log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], (Activity{"{core}", 'D', true, "GL-01", "ModA", "target"}));
    // The get found a value and is logged as successful although the export returned false. The
    // removal, being newer, comes before it in the list.
    EXPECT_EQ(log[1], (Activity{"ModB", 'G', true, "GL-01", "ModA", "target"}));
    EXPECT_TRUE(FindAll().empty());
}

}  // namespace
