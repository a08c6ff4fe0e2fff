// The plug-in's life in the host: its entry points, its mode, its module object's
// notifications and its log lines.
#include "monitor_fixture.h"


#include <cstdio>
#include <set>

using namespace monitortest;

namespace {

// The host's line for the module (its InitLib), then the module's own.
const char kHostLine[] = "Module VarnexMFD.dll [Build Jun 24 2018, API 100830]";
// The tests compare this line whole, so its three leading spaces and its fixed date are part of
// what they require.
const char kInitLine[] = "   >>> VarxMFD module initialized: version 2.1, compile date Jun 24 2018";

// Unlike PluginTest, this fixture loads no plug-in and starts no simulation. A test that needs the
// plug-in loads and unloads it itself, since those are the steps under test.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simhost::SetHostTree(Tree("host")));
        simhost::SetLogPath(LogFileOfThisTest());
    }
};

TEST_F(Lifecycle, WritesItsFourLinesFromLoadToUnload) {
    OBJHANDLE vessel = simCreateVessel("Lonely");
    std::string error;
    ASSERT_TRUE(simhost::LoadModule("Modules\\Plugin\\VarnexMFD.dll", &error)) << error;
    EXPECT_EQ(ReadLines(simhost::LogPath()), (std::vector<std::string>{kHostLine, kInitLine}));
    // Before any MFD of the mode opened, the notifications find nothing to do.
    ASSERT_TRUE(simhost::StartSimulation());
    ASSERT_TRUE(simhost::Step(5, 1));
    // The vessel goes while the simulation still runs, so a deletion happens with the plug-in
    // loaded and no MFD open.
    ASSERT_TRUE(simDeleteObject(vessel));
    ASSERT_TRUE(simhost::EndSimulation());
    ASSERT_TRUE(simhost::UnloadModule("Modules\\Plugin\\VarnexMFD.dll", &error)) << error;
    EXPECT_EQ(ReadLines(simhost::LogPath()),
              (std::vector<std::string>{kHostLine, kInitLine, "   >>> VarxMFD module sim start", "   >>> VarxMFD module sim end",
                                        "   >>> VarxMFD module exited"}));
}

TEST_F(Lifecycle, RegistersItsModeAndAnswersItsVersionAndDate) {
    ASSERT_TRUE(simhost::LoadModule(PluginPath()));
    std::vector<simhost::MfdMode> modes = simhost::MfdModes();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].name, "VarxMFD");
    EXPECT_EQ(modes[0].key, 0x1Fu) << "selected with S";
    EXPECT_EQ(modes[0].context, nullptr);

    void* self = varx::OpenLibrary(PluginPath().c_str());   // one more use of the loaded library
    ASSERT_NE(self, nullptr);
    auto version = reinterpret_cast<int (*)()>(varx::LibrarySymbol(self, "GetModuleVersion"));
    auto date = reinterpret_cast<const char* (*)()>(varx::LibrarySymbol(self, "ModuleDate"));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(version(), 100830) << "the host's number of the SDK date Aug 30 2010";
    EXPECT_EQ(version(), version());
    EXPECT_STREQ(date(), "Jun 24 2018");
    // Both function pointers lead into the library, so this use is given back only after their
    // last call, and before the host's own use ends with UnloadModule.
    varx::CloseLibrary(self);
    ASSERT_TRUE(simhost::UnloadModule(PluginPath()));
    EXPECT_TRUE(simhost::MfdModes().empty()) << "the exit unregistered the mode";
}

TEST_F(Lifecycle, ExportsOnlyItsEntryPoints) {
#ifdef _WIN32
    GTEST_SKIP() << "the export list is read with the ELF tools";
#endif
    // A set makes the order of nm's output irrelevant. If nm fails or prints nothing the set stays
    // empty, and the comparison below fails.
    std::set<std::string> exported;
    FILE* pipe = popen((std::string(VARX_NM) + " -D --defined-only " + PluginPath()).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512], kind[8], name[400];
    unsigned long long address;
    // A symbol's line holds a hexadecimal address, a type letter and a name; a line without all
    // three is passed over. The widths 7 and 399 leave room for the closing zero in kind and name.
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        if (std::sscanf(line, "%llx %7s %399s", &address, kind, name) == 3) exported.insert(name);
    pclose(pipe);
    EXPECT_EQ(exported, (std::set<std::string>{"ExitModule", "GetModuleVersion", "InitModule", "ModuleDate"}));
}

TEST_F(Lifecycle, MessageProcedureOpensAnMfdOnMessageOneOnly) {
    ASSERT_TRUE(simhost::LoadModule(PluginPath()));
    auto msgproc = simhost::MfdModes().at(0).msgproc;
    OBJHANDLE h = simCreateVessel("V");
    auto vessel = reinterpret_cast<LPARAM>(oapiGetVesselInterface(h));
    // The shift binds tighter than the bar: 200 goes into the high 16 bits and 300 into the low
    // ones, 13107500 in all.
    const WPARAM size = 300 | 200 << 16;
    for (UINT msg : {0u, 2u, 3u, 4u, 100u}) {
        EXPECT_EQ(msgproc(msg, 0, size, vessel), 0) << msg;
        EXPECT_EQ(simhost::LiveFonts(), 0) << "nothing was made for message " << msg;
    }
    // The result is the new MFD as an integer, and the caller now owns it. It has to be destroyed
    // before the plug-in is unloaded, because its destructor is the plug-in's code.
    OAPI_MSGTYPE mfd = msgproc(OAPI_MSG_MFD_OPENED, 0, size, vessel);
    ASSERT_NE(mfd, 0);
    EXPECT_EQ(simhost::LiveFonts(), 2);
    simhost::DestroyMfd(mfd);   // as the host does, through the virtual destructor
    EXPECT_EQ(simhost::LiveFonts(), 0);
    ASSERT_TRUE(simhost::UnloadModule(PluginPath()));
    simDeleteObject(h);
}

class Unloading : public PluginTest {};

TEST_F(Unloading, ClosesTheOpenMfdsFirst) {
    Open(left);
    Open(other);
    // Each open MFD holds two fonts, as the test above counts for one.
    ASSERT_EQ(simhost::LiveFonts(), 4);
    std::string error;
    ASSERT_TRUE(simhost::UnloadModule(plugin_, &error)) << error;
    // Tells TearDown that the plug-in is already gone, or it would unload it a second time and
    // fail.
    loaded_ = false;
    EXPECT_FALSE(simhost::MfdIsOpen(left));
    EXPECT_FALSE(simhost::MfdIsOpen(other));
    EXPECT_EQ(simhost::LiveFonts(), 0);
    EXPECT_EQ(ReadLines(simhost::LogPath()).back(), "   >>> VarxMFD module exited");
}

}  // namespace
