// The listing texts and when they are rebuilt.
#include "monitor_data.h"
#include "monitor_fixture.h"
#include "value_text.h"


#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace monitortest;

namespace {

class Listing : public CoreInTree {
protected:
    // The header and the value listed under the key ModA::X.
    static std::pair<std::string, std::string> Listed(const MonitorData& data) {
        for (std::size_t i = 0; i < data.VarKeys().size(); ++i)
            if (data.VarKeys()[i] == "ModA::X") return {data.VarHeaders()[i], data.VarValues()[i]};
        return {"(not listed)", ""};
    }
};

TEST_F(Listing, ValueTextsByType) {
    OBJHANDLE earth = simCreateObject(OBJTP_PLANET, "Earth");
    // The simulator's "%p": upper-case digits, zero-padded to the pointer's width.
    auto handleText = [](OBJHANDLE h) {
        char text[64];
        std::snprintf(text, sizeof text, "0x%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                      reinterpret_cast<std::uintptr_t>(h));
        return std::string(text);
    };
    static int payload;
    const std::string longText(200, 'L');
    using Put = std::function<bool()>;
    const char* m = "ModA";
    const char* x = "X";
    const struct Case {
        const char* what;
        Put put;
        std::string header, value;
    } cases[] = {
        {"bool false", [&] { bool v = false; return core.VnxPut_bool_v1(m, x, &v, gl01); }, "GL-01 (b)", "false"},
        {"bool true", [&] { bool v = true; return core.VnxPut_bool_v1(m, x, &v, gl01); }, "GL-01 (b)", "true"},
        {"int -5", [&] { int v = -5; return core.VnxPut_int_v1(m, x, &v, gl01); }, "GL-01 (i)", "-5"},
        {"smallest int", [&] { int v = INT_MIN; return core.VnxPut_int_v1(m, x, &v, gl01); }, "GL-01 (i)", "-2147483648"},
        {"double", [&] { double v = 1.5; return core.VnxPut_double_v1(m, x, &v, gl01); }, "GL-01 (d)", "1.500000"},
        {"vector", [&] { VECTOR3 v{{1, 2, 3}}; return core.VnxPut_VECTOR3_v1(m, x, &v, gl01); }, "GL-01 (v)",
         "1.000000,2.000000,3.000000"},
        {"identity MATRIX3", [&] { MATRIX3 v{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; return core.VnxPut_MATRIX3_v1(m, x, &v, gl01); },
         "GL-01 (3)", "1.000000,0.000000,0.000000..."},
        {"MATRIX4", [&] { MATRIX4 v{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}; return core.VnxPut_MATRIX4_v1(m, x, &v, gl01); },
         "GL-01 (4)", "1.000000,2.000000,3.000000..."},
        {"planet handle", [&] { return core.VnxPut_OBJHANDLE_v1(m, x, &earth, gl01); }, "GL-01 (o-planet)", handleText(earth)},
        {"vessel handle", [&] { return core.VnxPut_OBJHANDLE_v1(m, x, &gl02, gl01); }, "GL-01 (o-ves)", handleText(gl02)},
        {"text of 200", [&] { return core.VnxPut_c_str_v1(m, x, longText.c_str(), gl01); }, "GL-01 (s)", longText},
        {"structure", [&] { return core.VnxPut_VxStruct_v1(m, x, reinterpret_cast<VxStruct*>(&payload), gl01); }, "GL-01 (struct)", ""},
    };
    MonitorData data;
    double t = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(core.VnxDel_any_v1(m, x, gl01));
        ASSERT_TRUE(c.put());
        data.Refresh(t += 3);
        auto [header, value] = Listed(data);
        EXPECT_EQ(header, c.header);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(data.VarHeaders().size(), data.VarValues().size());
        EXPECT_EQ(data.VarKeys().size(), data.VarValues().size());
    }
    // A VxBase under another name (the structure key is permanent).
    ASSERT_TRUE(core.VnxPut_VxBase_v1(m, "B", reinterpret_cast<VxBase*>(&payload), gl02));
    data.Refresh(t += 3);
    ASSERT_EQ(data.VarKeys().back(), "ModA::B");
    EXPECT_EQ(data.VarHeaders().back(), "GL-02 (old struct)");
    EXPECT_EQ(data.VarValues().back(), "");
    simDeleteObject(earth);
}

// A row's value text is written again only when its value changed: one listing
// across rebuilds, where a value comes back unchanged, changes (in a vector's
// last element too), or changes type with the same bytes.
TEST_F(Listing, ARowsValueTextFollowsItsValueAcrossRebuilds) {
    OBJHANDLE earth = simCreateObject(OBJTP_PLANET, "Earth");
    double earthBits = 0;   // a double with the bytes of the handle (and zeros after a 32-bit one)
    std::memcpy(&earthBits, &earth, sizeof earth);
    char handleText[64];
    std::snprintf(handleText, sizeof handleText, "0x%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                  reinterpret_cast<std::uintptr_t>(earth));
    const char* m = "ModA";
    const char* x = "X";
    using Put = std::function<bool()>;
    auto putDouble = [&](double v) { return Put([=] { return core.VnxPut_double_v1(m, x, &v, gl01); }); };
    auto putVector = [&](VECTOR3 v) { return Put([=] { return core.VnxPut_VECTOR3_v1(m, x, &v, gl01); }); };
    auto putHandle = [&](OBJHANDLE v) { return Put([=] { return core.VnxPut_OBJHANDLE_v1(m, x, &v, gl01); }); };
    auto putText = [&](const char* v) { return Put([=] { return core.VnxPut_c_str_v1(m, x, v, gl01); }); };
    // Another type under the same key: the old value is deleted first.
    auto retyped = [&](Put put) { return Put([=] { return core.VnxDel_any_v1(m, x, gl01) && put(); }); };
    const struct Step {
        const char* what;
        Put put;   // null: the value stays
        std::string header, value;
    } steps[] = {
        {"double", putDouble(2.5), "GL-01 (d)", "2.500000"},
        {"unchanged", nullptr, "GL-01 (d)", "2.500000"},
        {"put again, the same", putDouble(2.5), "GL-01 (d)", "2.500000"},
        {"changed", putDouble(-0.25), "GL-01 (d)", "-0.250000"},
        {"a handle's bytes as a double", putDouble(earthBits), "GL-01 (d)", FixedText(earthBits)},
        {"the handle itself", retyped(putHandle(earth)), "GL-01 (o-planet)", handleText},
        {"a vector", retyped(putVector(VECTOR3{{1, 2, 3}})), "GL-01 (v)", "1.000000,2.000000,3.000000"},
        {"its last element", putVector(VECTOR3{{1, 2, 4}}), "GL-01 (v)", "1.000000,2.000000,4.000000"},
        {"a text", retyped(putText("abc")), "GL-01 (s)", "abc"},
        {"a double again", retyped(putDouble(-0.25)), "GL-01 (d)", "-0.250000"},
    };
    MonitorData data;
    double t = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.put) {
            ASSERT_TRUE(step.put());
        }
        data.Refresh(t += 3);
        auto [header, value] = Listed(data);
        EXPECT_EQ(header, step.header);
        EXPECT_EQ(value, step.value);
    }
    simDeleteObject(earth);
}

// One listing of several vessels' variables, with handle values naming objects of
// other types in turn and structures between them: each header names its own
// vessel and its own value's type, however the questions about the handles
// follow one another. (A departed vessel's structure is the scripted core's
// case, below: the core lists none.)
TEST_F(Listing, HeadersOfManyVesselsAndHandlesInOneListing) {
    OBJHANDLE earth = simCreateObject(OBJTP_PLANET, "Earth");
    static int payload;
    auto* structure = reinterpret_cast<VxStruct*>(&payload);
    const char* m = "ModA";
    const struct Case {
        const char* variable;
        OBJHANDLE vessel;
        OBJHANDLE value;   // a handle value, or null for a structure
        const char* header;
    } cases[] = {
        {"H1", gl01, earth, "GL-01 (o-planet)"},
        {"H2", gl01, gl02, "GL-01 (o-ves)"},
        {"H3", gl01, earth, "GL-01 (o-planet)"},
        {"S1", gl01, nullptr, "GL-01 (struct)"},
        {"H4", gl02, gl01, "GL-02 (o-ves)"},
        {"H5", gl02, earth, "GL-02 (o-planet)"},
        {"S2", gl02, nullptr, "GL-02 (struct)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.value != nullptr ? core.VnxPut_OBJHANDLE_v1(m, c.variable, &c.value, c.vessel)
                                       : core.VnxPut_VxStruct_v1(m, c.variable, structure, c.vessel));
    }
    MonitorData data;
    data.Refresh(0);
    auto headerOf = [&](const std::string& key) {
        for (std::size_t i = 0; i < data.VarKeys().size(); ++i)
            if (data.VarKeys()[i] == key) return data.VarHeaders()[i];
        return std::string("(not listed)");
    };
    for (const Case& c : cases) EXPECT_EQ(headerOf(std::string("ModA::") + c.variable), c.header) << c.variable;
    simDeleteObject(earth);
}

TEST_F(Listing, RebuildsAfterTwoSecondsOrWhenTimeGoesBack) {
    const int one = 1;
    MonitorData data;
    auto put = [&](const char* name) { ASSERT_TRUE(core.VnxPut_int_v1("ModA", name, &one, gl01)); };
    const struct Step {
        const char* add;   // a variable put before the refresh, or null
        double t;
        std::size_t listed;
    } steps[] = {
        {"a", 0, 1},        // a fresh listing rebuilds at once, even at 0
        {"b", -0.5, 2},     // ... and, having stored 0, again above -1
        {"c", 1.5, 2},      // exactly 2 s later: not yet
        {nullptr, 1.501, 3},
        {"d", 1.0, 4},      // time went back: a new simulation
        {"e", 1.5, 4},
    };
    for (const Step& s : steps) {
        if (s.add) put(s.add);
        data.Refresh(s.t);
        EXPECT_EQ(data.VarKeys().size(), s.listed) << "t = " << s.t;
    }
}

// A listed vessel whose record reads as alive but whose interface faults (a
// newer object at a stale address): its name is read under the guard, and the
// header shows it as gone.
TEST_F(Listing, AVesselWhoseNameFaultsIsShownAsGone) {
    OBJHANDLE broken = simCreateVessel("Broken");
    const int one = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "X", &one, broken));
    ASSERT_TRUE(simBreakVesselInterface(broken));
    MonitorData data;
    data.Refresh(0);
    EXPECT_EQ(Listed(data).first, "<gone> (i)");
    simDeleteObject(broken);
}

TEST_F(Listing, ASimulationsEndEmptiesTheListingAndTheNextRebuildsAtItsFirstStep) {
    const int one = 1;
    MonitorData data;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "a", &one, gl01));
    data.Refresh(0.1);
    ASSERT_EQ(data.VarKeys().size(), 1u);
    ASSERT_EQ(data.ActLines().size(), 1u);
    data.VarScroll() = 10;
    data.ActScroll() = 20;
    data.SimulationEnded();
    for (const auto* list : {&data.VarHeaders(), &data.VarKeys(), &data.VarValues(), &data.ActLines(), &data.ActKeys()})
        EXPECT_TRUE(list->empty());
    EXPECT_EQ(data.VarScroll(), 10) << "the scroll positions stay";
    EXPECT_EQ(data.ActScroll(), 20);
    // The next run's first step, within 2 s of the last run's rebuild and after it.
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "b", &one, gl01));
    data.Refresh(0.5);
    EXPECT_EQ(data.VarKeys(), (std::vector<std::string>{"ModA::a", "ModA::b"}));
    EXPECT_EQ(data.ActLines().size(), 2u);
}

TEST_F(Listing, ActivityLinesOfOtherModules) {
    static int payload;
    double speed;
    EXPECT_FALSE(core.VnxGet_double_v1("ModB", "ModA", "Speed", &speed, gl01));
    ASSERT_TRUE(core.VnxPut_VxStruct_v1("ModA", "S", reinterpret_cast<VxStruct*>(&payload), gl01));
    EXPECT_FALSE(core.VnxDel_any_v1("ModA", "S", gl01));
    MonitorData data;
    data.Refresh(0);
    EXPECT_EQ(data.ActLines(), (std::vector<std::string>{"ModA Del GL-01 (f)", "ModA Put GL-01", "ModB Get GL-01 (f)"}));
    EXPECT_EQ(data.ActKeys(), (std::vector<std::string>{"ModA::S", "ModA::S", "ModA::Speed"}));
}

TEST_F(Listing, OwnRequestsAloneGiveEmptyLists) {
    MonitorData data;   // reads the version
    data.Refresh(0);
    data.Refresh(3);
    EXPECT_TRUE(data.VarHeaders().empty());
    EXPECT_TRUE(data.ActLines().empty());
    EXPECT_TRUE(data.ActKeys().empty());
    EXPECT_EQ(data.CoreVersion().rfind("Core: Varx v2.1", 0), 0u) << data.CoreVersion();
}

// The scripted core delivers what the real one never does.
class ScriptedListing : public CoreInTree {
protected:
    ScriptedListing() : CoreInTree(Tree("fake")) {}
    void SetUp() override {
        CoreInTree::SetUp();
        if (IsSkipped()) return;
        fake_ = varx::OpenLibrary((tree_ + "/Modules/Varx2.dll").c_str());
        ASSERT_NE(fake_, nullptr);
        addVariable = reinterpret_cast<decltype(addVariable)>(varx::LibrarySymbol(fake_, "FakeCore_AddVariable"));
        addLog = reinterpret_cast<decltype(addLog)>(varx::LibrarySymbol(fake_, "FakeCore_AddLog"));
        ASSERT_TRUE(addVariable && addLog);
    }
    void TearDown() override {
        if (fake_ != nullptr) {
            reinterpret_cast<void (*)()>(varx::LibrarySymbol(fake_, "FakeCore_Clear"))();
            varx::CloseLibrary(fake_);
        }
        CoreInTree::TearDown();
    }
    void* fake_ = nullptr;
    void (*addVariable)(char, const char*, const char*, OBJHANDLE) = nullptr;
    void (*addLog)(char, const char*, const char*, const char*, const char*, bool) = nullptr;
};

TEST_F(ScriptedListing, StructureOfAVanishedVesselIsListedWithoutAskingTheHost) {
    OBJHANDLE gone = simCreateVessel("gone");
    ASSERT_TRUE(simDeleteObject(gone));   // the host's queries on it now fault
    addVariable('x', "ModA", "S", gone);
    addVariable('y', "ModA", "B", gone);
    addVariable('x', "ModA", "Here", gl01);
    addVariable('q', "ModA", "Odd", gl01);
    MonitorData data;
    data.Refresh(0);
    EXPECT_EQ(data.VarHeaders(),
              (std::vector<std::string>{"<gone> (struct)", "<gone> (old struct)", "GL-01 (struct)", "GL-01 (q)"}));
    EXPECT_EQ(data.VarKeys(), (std::vector<std::string>{"ModA::S", "ModA::B", "ModA::Here", "ModA::Odd"}));
    EXPECT_EQ(data.VarValues(), (std::vector<std::string>(4, "")));
}

// The same, with the departed vessel's structures and a live vessel's taking
// turns: each answer about a handle is that handle's.
TEST_F(ScriptedListing, StructuresOfAVanishedAndALiveVesselInTurn) {
    OBJHANDLE gone = simCreateVessel("gone");
    ASSERT_TRUE(simDeleteObject(gone));
    addVariable('x', "ModA", "S", gone);
    addVariable('x', "ModA", "Here", gl01);
    addVariable('y', "ModA", "B", gone);
    addVariable('q', "ModA", "Odd", gl01);
    addVariable('x', "ModA", "T", gone);
    MonitorData data;
    data.Refresh(0);
    EXPECT_EQ(data.VarHeaders(), (std::vector<std::string>{"<gone> (struct)", "GL-01 (struct)", "<gone> (old struct)",
                                                           "GL-01 (q)", "<gone> (struct)"}));
}

TEST_F(ScriptedListing, KindLettersOutsideTheTableShowAsThemselves) {
    const struct { char kind; const char* text; } kinds[] = {{'P', "Put"}, {'G', "Get"}, {'D', "Del"}, {'L', "Log"},
                                                            {'V', "Ver"}, {'F', "Fnd"}, {'Z', "Z"}};
    for (const auto& k : kinds) addLog(k.kind, "ModC", "ModA", "X", "GL-01", true);
    MonitorData data;
    data.Refresh(0);
    ASSERT_EQ(data.ActLines().size(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(data.ActLines()[i], std::string("ModC ") + kinds[i].text + " GL-01");
}

}  // namespace
