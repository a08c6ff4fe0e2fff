// The libraries' string tables, as the simulator's launcher reads them, and
// their version resources, as Windows shows them in a file's properties.
#include <windows.h>

#include "varx_version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The lookup takes two steps: FindResourceExA settles whether the string's block exists in the
// wanted language, then LoadStringA reads the text. The result is a copy, so it outlives the
// caller's FreeLibrary.
std::string StringOf(HMODULE library, UINT id) {
    // Language 1033 exactly, not whatever the thread's language would pick.
    HRSRC block = FindResourceExA(library, reinterpret_cast<LPCSTR>(RT_STRING),
                                  MAKEINTRESOURCEA(id / 16 + 1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // Windows keeps strings in blocks of 16 numbered from 1, so ids 1000 and 1001 both fall in
    // block 1000 / 16 + 1 = 63. Without that block the answer is a marker text, which the failed
    // comparison prints as the value found.
    if (block == nullptr) return "<no string block in language 1033>";
    char text[1024];
    // LoadStringA answers the count of characters copied, without the terminator, and 0 when the
    // id has no string; 0 gives an empty result here.
    int n = LoadStringA(library, id, text, sizeof text);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Each path starts with a slash because it is joined straight onto the host tree.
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
        // As a data file the DLL is only mapped: no DllMain runs and no imports are resolved, so
        // its strings can be read without the libraries it depends on.
        HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << path;
        EXPECT_EQ(StringOf(module, 1000), lib.description) << path;
        EXPECT_EQ(StringOf(module, 1001), lib.category) << path;
        FreeLibrary(module);
    }
}

std::string VersionString(const std::vector<char>& info, const char* name) {
    char* text = nullptr;
    UINT length = 0;
    // 040904B0 names the translation block: language 0x0409, which is 1033, and code page 0x04B0,
    // which is 1200, Unicode. A value stored under another translation is not found.
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || text == nullptr)
        return std::string("<no ") + name + ">";
    // VerQueryValueA points text into info instead of allocating, so the string is copied while
    // info is alive.
    return std::string(text);
}

// The places of the delivered libraries in the tree, from the build's one list
// of them (VARX_DELIVERED_PLACES, "Modules/Varx2.dll,Modules/Plugin/...").
std::vector<std::string> DeliveredPlaces() {
    std::vector<std::string> places;
    std::string list = VARX_DELIVERED_PLACES;
    // "a,b" gives "a" from 0 to 1, then "b" from 2 to 3: the last name has no comma, so its end is
    // the list's size and start passes it, ending the loop. An empty list gives no places.
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        places.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return places;
}

TEST(Resources, VersionResourcesCarryTheProjectVersion) {
    const std::string tree = VARX_HOST_TREE;
    const std::vector<std::string> places = DeliveredPlaces();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GE(places.size(), 2u) << VARX_DELIVERED_PLACES;
    for (const std::string& place : places) {
        const std::string path = tree + "/" + place;
        const std::string name = place.substr(place.rfind('/') + 1);
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        ASSERT_GT(size, 0u) << path << ": no version resource";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data())) << path;

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) << path;
        // "2.1" is 2.1.0.0: the numbers not written are 0.
        unsigned want[4] = {0, 0, 0, 0};
        std::sscanf(VARX_VERSION, "%u.%u.%u.%u", &want[0], &want[1], &want[2], &want[3]);
        const unsigned got[4] = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                 HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], want[i]) << path << ": number " << i + 1;
        EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS) << path;
        EXPECT_EQ(fixed->dwFileVersionLS, fixed->dwProductVersionLS) << path;

        const struct {
            const char* name;
            std::string value;
        } strings[] = {
            {"FileVersion", VARX_VERSION},   {"ProductVersion", VARX_VERSION}, {"ProductName", "Varnex"},
            {"OriginalFilename", name},
        };
        for (const auto& field : strings) EXPECT_EQ(VersionString(info, field.name), field.value) << path;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(VersionString(info, "LegalCopyright").rfind("Copyright ", 0), 0u) << path;
        EXPECT_FALSE(VersionString(info, "FileDescription").empty()) << path;
    }
}

}  // namespace
