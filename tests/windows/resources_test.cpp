// The libraries' string tables, as the simulator's launcher reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string StringOf(HMODULE library, UINT id) {
    // Language 1033 exactly, not whatever the thread's language would pick.
    HRSRC block = FindResourceExA(library, reinterpret_cast<LPCSTR>(RT_STRING),
                                  MAKEINTRESOURCEA(id / 16 + 1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (block == nullptr) return "<no string block in language 1033>";
    char text[1024];
    int n = LoadStringA(library, id, text, sizeof text);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

struct Library {
    const char* path;
    const char* description;
    const char* category;
};

TEST(Resources, StringTablesHoldTheDescriptions) {
    const std::string tree = VARX_HOST_TREE;
    const Library libraries[] = {
        {"/Modules/Varx2.dll",
         "VARX2 Core:\r\n\r\nThis is the core of the Varnex data interface utility.\r\n\r\n"
         "Use VarxMFD to monitor data in here. ",
         "Tools and dialogs"},
        {"/Modules/Plugin/VarnexMFD.dll",
         "Varx MFD v2.1\r\n\r\nVarnex Extended MFD lets you monitor message passing between Orbiter modules, to "
         "understand if they are sending data as you expected.\r\n\r\nYou can use it to insepct data elements being "
         "exposed by Orbiter modules, or to examine the activity log.",
         "MFD modes"},
    };
    for (const Library& lib : libraries) {
        std::string path = tree + lib.path;
        HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << path;
        EXPECT_EQ(StringOf(module, 1000), lib.description) << path;
        EXPECT_EQ(StringOf(module, 1001), lib.category) << path;
        FreeLibrary(module);
    }
}

}  // namespace
