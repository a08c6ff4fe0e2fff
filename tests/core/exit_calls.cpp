// A host that exits with a plug-in and the core still loaded, so that the
// plug-in's ExitModule (departing_module.cpp) runs during the process's exit,
// in whichever order the C library then tears the libraries down.
//   exit_calls core-first TREE LOG: the core is loaded before the plug-in
//   exit_calls core-after TREE LOG: the plug-in loads the core itself, later
// The plug-in prints what every export answered; the test compares the output.
#include "hostapp.h"
#include "simworld.h"
#include "varx_client.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "core-first") != 0 && std::strcmp(argv[1], "core-after") != 0)) {
        std::fputs("usage: exit_calls core-first|core-after TREE LOG\n", stderr);
        return 2;
    }
    std::string error;
    if (!simhost::SetHostTree(argv[2], &error, argv[3])) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // Never given back: the process exits with the core loaded.
    if (std::strcmp(argv[1], "core-first") == 0 && varx::OpenLibrary(VARX_CORE_FOR_TESTS, &error) == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const OBJHANDLE vessel = simCreateVessel("GL-01");
    if (!simhost::LoadModule("Modules/Plugin/Departing.dll", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // Counted once more and never given back, like the core.
    void* module = varx::OpenLibrary((std::string(argv[2]) + "/Modules/Plugin/Departing.dll").c_str(), &error);
    auto start = module == nullptr ? nullptr
                                   : reinterpret_cast<void (*)(OBJHANDLE)>(varx::LibrarySymbol(module, "DepartingStart"));
    if (start == nullptr) {
        std::fprintf(stderr, "no DepartingStart in the plug-in: %s\n", error.c_str());
        return 2;
    }
    start(vessel);
    std::puts("main returns");
    std::fflush(stdout);
    return 0;
}
