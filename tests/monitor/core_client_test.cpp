// The monitor's binding of the core: the two-call text protocol on texts that do
// and do not fit 64 bytes, the focus vessel, and a missing core or export.
#include "core_client.h"
#include "monitor_fixture.h"

using namespace monitortest;

namespace {

// Puts data into the core through its raw exports and checks what CoreClient makes of it when
// reading the same core. A text too long for the client's first buffer makes it ask again, so the
// tests look for whole texts and for an index or cursor that moved once although two calls were
// made. Outputs are preset before calls that are expected to fail, because the operations differ
// in whether they clear them or leave them alone. The later fixtures swap the tree the core is
// loaded from.
class Binding : public CoreInTree {};

TEST_F(Binding, TextsOnEitherSideOfTheFirstBufferComeOutWhole) {
    CoreClient client("VarxMFD");
    // 63 characters and the terminator fill 64 bytes exactly; 64 characters need 65 and force the
    // second call. Length 0 has to replace the stale text as well.
    for (std::size_t length : {0u, 63u, 64u, 65u, 200u}) {
        const std::string text(length, 't');
        ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", "Text", text.c_str(), gl01));
        std::string read = "stale";
        EXPECT_TRUE(client.GetText("ModA", "Text", &read, gl01)) << length;
        EXPECT_EQ(read, text) << length;
    }
    std::string read = "stale";
    // A failed read of a text empties the output, so the caller cannot mistake an earlier value
    // for this one.
    EXPECT_FALSE(client.GetText("ModA", "Missing", &read, gl01));
    EXPECT_EQ(read, "");
}

TEST_F(Binding, FindOfALongNameAdvancesTheIndexByOne) {
    // The name does not fit the first buffer, so the core is asked twice for this one variable.
    // Had the index moved with both calls, it would be 2 and the module Short.
    const std::string module(100, 'm');
    const int one = 1;
    ASSERT_TRUE(core.VnxPut_int_v1(module.c_str(), "A", &one, gl01));
    ASSERT_TRUE(core.VnxPut_int_v1("Short", "B", &one, gl02));
    CoreClient client("VarxMFD");
    int index = 0;
    char type = 0;
    std::string m, v;
    OBJHANDLE vessel = nullptr;
    ASSERT_TRUE(client.Find(&type, &m, &v, &vessel, &index, "*", "*", nullptr, false));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(type, 'i');
    EXPECT_EQ(m, module);
    EXPECT_EQ(v, "A");
    EXPECT_EQ(vessel, gl01);
    ASSERT_TRUE(client.Find(&type, &m, &v, &vessel, &index, "*", "*", nullptr, false));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(m, "Short");
    // A search that has run out clears the names and the vessel but leaves the index where it was.
    EXPECT_FALSE(client.Find(&type, &m, &v, &vessel, &index, "*", "*", nullptr, false));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(m, "");
    EXPECT_EQ(v, "");
    EXPECT_EQ(vessel, nullptr);
}

TEST_F(Binding, LogEntryOfALongVesselNameComesOutWholeAndOnce) {
    const std::string name(80, 'V');
    OBJHANDLE longNamed = simCreateVessel(name.c_str());
    const int one = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "X", &one, longNamed));
    ASSERT_TRUE(core.VnxPut_int_v1("ModB", "Y", &one, gl01));
    CoreClient client("VarxMFD");
    int cursor = 0;
    char kind = 0;
    bool success = false;
    std::string requester, module, variable, vessel;
    // The newest entry comes first: the later put, by ModB, is read before the one with the long
    // vessel name.
    ASSERT_TRUE(client.GetLog(&kind, &requester, &module, &variable, &vessel, &success, &cursor, true));
    EXPECT_EQ(requester + " " + kind + " " + module + "::" + variable + " " + vessel, "ModB P ModB::Y GL-01");
    ASSERT_TRUE(client.GetLog(&kind, &requester, &module, &variable, &vessel, &success, &cursor, true));
    EXPECT_EQ(requester + " " + kind + " " + module + "::" + variable + " " + vessel, "ModA P ModA::X " + name);
    EXPECT_TRUE(success);
    EXPECT_FALSE(client.GetLog(&kind, &requester, &module, &variable, &vessel, &success, &cursor, true))
        << "the cursor is past the long entry";
    EXPECT_EQ(vessel, name) << "outputs stay as they were on failure";
    simDeleteObject(longNamed);
}

TEST_F(Binding, ANullVesselMeansTheFocusVesselOrNone) {
    const int value = 7;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "X", &value, gl02));
    ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", "T", "focus", gl02));
    // Created before there is a focus vessel: the client has to look it up at the call itself, or
    // the reads after simSetFocus would still fail.
    CoreClient client("VarxMFD");
    int read = 0;
    std::string text;
    ASSERT_EQ(oapiGetFocusInterface(), nullptr);
    EXPECT_FALSE(client.Get("ModA", "X", &read, nullptr)) << "no focus: the core refuses the null vessel";
    EXPECT_FALSE(client.GetText("ModA", "T", &text, nullptr));
    ASSERT_TRUE(simSetFocus(gl02));
    EXPECT_TRUE(client.Get("ModA", "X", &read, nullptr));
    EXPECT_EQ(read, 7);
    EXPECT_TRUE(client.GetText("ModA", "T", &text, nullptr));
    EXPECT_EQ(text, "focus");
}

TEST_F(Binding, VersionObjectTypeAndReset) {
    CoreClient client("VarxMFD");
    std::string version;
    ASSERT_TRUE(client.GetVersion(&version));
    char buffer[128];
    unsigned size = sizeof buffer;
    ASSERT_TRUE(core.VnxGet_ver_v1("test", buffer, &size));
    EXPECT_EQ(version, buffer);
    EXPECT_EQ(client.ObjectType(gl01), OBJTP_VESSEL);
    // With a core, a null object is OBJTP_INVALID; having no core to ask gives -1 instead.
    EXPECT_EQ(client.ObjectType(nullptr), OBJTP_INVALID);
    const int one = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "X", &one, gl01));
    ASSERT_FALSE(LogOf(core).empty());
    client.ResetLog();
    EXPECT_TRUE(LogOf(core).empty());
}

class WithoutCore : public CoreInTree {
protected:
    WithoutCore() : CoreInTree(Tree("nocore")) {}
};

TEST_F(WithoutCore, EveryOperationFailsHarmlessly) {
    CoreClient client("VarxMFD");
    EXPECT_FALSE(client.Loaded());
    char type = '?';
    // The presets show which outputs a failure touches: Find and GetText empty their texts, Get
    // and GetVersion keep theirs, and the index does not move.
    std::string module = "m", variable = "v", text = "t", version = "kept";
    OBJHANDLE vessel = gl01;
    int index = 0, value = 5;
    EXPECT_FALSE(client.Find(&type, &module, &variable, &vessel, &index, "*", "*", nullptr, false));
    EXPECT_EQ(module, "");
    EXPECT_EQ(variable, "");
    EXPECT_EQ(vessel, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(client.Get("ModA", "X", &value, gl01));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(client.GetText("ModA", "X", &text, gl01));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(client.GetVersion(&version));
    EXPECT_EQ(version, "kept");
    EXPECT_EQ(client.ObjectType(gl01), -1);
    bool success = true;
    char kind = '?';
    // One string can serve all four text outputs here because only the result is checked.
    EXPECT_FALSE(client.GetLog(&kind, &module, &module, &module, &module, &success, &index, true));
    client.ResetLog();
}

class WithoutVersionExport : public CoreInTree {
protected:
    WithoutVersionExport() : CoreInTree(Tree("nover")) {}
};

TEST_F(WithoutVersionExport, OnlyTheVersionFails) {
    CoreClient client("VarxMFD");
    EXPECT_TRUE(client.Loaded());
    std::string version = "kept";
    EXPECT_FALSE(client.GetVersion(&version));
    EXPECT_EQ(version, "kept");
    EXPECT_EQ(client.ObjectType(gl01), OBJTP_VESSEL);
}

}  // namespace
