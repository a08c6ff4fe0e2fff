// A throw is caught inside the binary it was thrown in, on Windows: in the test
// program (linked by lld, CMakeLists.txt) and in each library users install
// (linked by MinGW's linker). The x86 edition unwinds by DWARF tables that each
// binary's start files register with its own copy of libgcc; a binary whose
// tables are not registered ends the program at its first throw, caught or not.
//
// The libraries throw only when an allocation fails (their C exports and their
// answers to the host catch everything). So one of their allocations is made to
// fail: the library's import of msvcrt.dll's malloc points at a stand-in that
// answers NULL once, its operator new throws std::bad_alloc, and the library
// must answer "not done", and answer as before once the stand-in is gone.
// Only one fails, as when one large request does not fit. When every allocation
// fails, the C++ runtime, its exception object then taken from its reserve,
// first takes the reserve's lock, which the thread library makes at its first
// use by an allocation: that fails, the lock's failure is thrown, and so on until
// the stack overflows (MinGW's runtime out of memory, not the unwinding here).
#include "monitor_fixture.h"

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace monitortest;

namespace {

// ---- The test program's own throws ----------------------------------------------------

struct Destroyed {
    int* count;
    ~Destroyed() { ++*count; }
};

// A frame of the program's own between the throw and its catch.
[[gnu::noinline]] void ThrowThroughAFrame(int* destroyed) {
    Destroyed local{destroyed};
    throw std::runtime_error("through a frame");
}

TEST(Unwinding, TheProgramCatchesItsOwnThrows) {
    int destroyed = 0;
    const struct {
        const char* name;
        std::function<void()> work;
    } cases[] = {
        {"an int, caught by catch (...)", [] { throw 7; }},
        {"std::out_of_range, thrown in the C++ library's own code", [] { (void)std::vector<int>().at(1); }},
        {"through a frame whose local is destroyed", [&] { ThrowThroughAFrame(&destroyed); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool caught = false;
        try {
            c.work();
        } catch (...) {
            caught = true;
        }
        EXPECT_TRUE(caught);
    }
    EXPECT_EQ(destroyed, 1);
}

// ---- The libraries' throws ------------------------------------------------------------

using Malloc = void*(__cdecl*)(std::size_t);
Malloc g_malloc = nullptr;   // msvcrt.dll's
int g_failuresLeft = 0;

void* __cdecl MallocFailingOnce(std::size_t size) {
    if (g_failuresLeft > 0) {
        --g_failuresLeft;
        return nullptr;
    }
    return g_malloc(size);
}

// For its life, the next allocation `module` makes by msvcrt.dll's malloc
// answers NULL; the rest are malloc's own.
class OneFailedAllocation {
public:
    explicit OneFailedAllocation(HMODULE module) {
        g_malloc = reinterpret_cast<Malloc>(
            reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "malloc")));
        if (module == nullptr || g_malloc == nullptr) return;
        const auto base = reinterpret_cast<BYTE*>(module);
        const auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.Size == 0) return;
        for (auto d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0;
             ++d) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), "msvcrt.dll") != 0) continue;
            for (auto slot = reinterpret_cast<Malloc*>(base + d->FirstThunk); *slot != nullptr; ++slot)
                if (*slot == g_malloc) slots_.push_back(slot);
        }
        g_failuresLeft = 1;
        Point(&MallocFailingOnce);
    }
    ~OneFailedAllocation() {
        Point(g_malloc);
        g_failuresLeft = 0;
    }
    OneFailedAllocation(const OneFailedAllocation&) = delete;
    OneFailedAllocation& operator=(const OneFailedAllocation&) = delete;

    bool Armed() const { return !slots_.empty(); }
    bool Failed() const { return g_failuresLeft == 0; }

private:
    void Point(Malloc to) {
        for (Malloc* slot : slots_) {
            DWORD was;
            VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was);
            *slot = to;
            VirtualProtect(slot, sizeof *slot, was, &was);
        }
    }

    std::vector<Malloc*> slots_;
};

// The monitor loaded into the host with the build's core, an MFD of it to open.
class LibraryThrows : public PluginTest {};

TEST_F(LibraryThrows, EachLibraryCatchesItsOwnThrowAndAnswersNotDone) {
    const int value = 42;
    const struct {
        const char* library;
        std::function<bool()> call;   // true: done; its work allocates
    } cases[] = {
        {"Varx2.dll", [&] { return core.VnxPut_int_v1("ModA", "Fresh", &value, gl01); }},
        {"VarnexMFD.dll",
         [&] { return simhost::OpenMfd(left, 256, 256, "VarxMFD") && simhost::RedrawMfd(left).drawn; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        HMODULE module = GetModuleHandleA(c.library);
        ASSERT_NE(module, nullptr);
        {
            OneFailedAllocation failing(module);
            ASSERT_TRUE(failing.Armed()) << "no import of msvcrt.dll's malloc";
            EXPECT_FALSE(c.call()) << "done without memory";
            EXPECT_TRUE(failing.Failed()) << "nothing was allocated";
        }
        EXPECT_TRUE(c.call()) << "not done with memory again";
    }
    int read = 0;
    EXPECT_TRUE(core.VnxGet_int_v1("reader", "ModA", "Fresh", &read, gl01));
    EXPECT_EQ(read, value);
}

}  // namespace
