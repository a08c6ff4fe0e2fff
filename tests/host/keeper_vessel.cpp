// A vessel module that keeps its state in scenarios: clbkSaveState writes its
// own lines after the default ones, clbkLoadStateEx reads the block, taking its
// own lines and handing the rest to ParseScenarioLineEx, as vessel modules do.
// Every call is written to the host's log, so that a test sees the order of the
// callbacks and its own lines return. A vessel named "Hasty" reads only the
// first line of its block.
#include "Orbitersdk.h"

#include <cstring>
#include <string>

namespace {

char* Chars(const char* s) { return const_cast<char*>(s); }

void Log(const std::string& line) { oapiWriteLog(Chars(line.c_str())); }

class Keeper final : public VESSEL2 {
public:
    Keeper(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkSetClassCaps(FILEHANDLE) override { Log(std::string(GetName()) + " clbkSetClassCaps"); }
    void clbkPostCreation() override { Log(std::string(GetName()) + " clbkPostCreation, level " + std::to_string(level_)); }

    void clbkSaveState(FILEHANDLE scn) override {
        VESSEL2::clbkSaveState(scn);
        oapiWriteScenario_float(scn, Chars("LEVEL"), level_ + 0.25);
        oapiWriteScenario_string(scn, Chars("CREW"), Chars("Ann Bo"));
    }
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        const bool hasty = std::strcmp(GetName(), "Hasty") == 0;
        for (char* line = nullptr; oapiReadScenario_nextline(scn, line);) {
            Log(std::string(GetName()) + " clbkLoadStateEx: " + line);
            if (std::strncmp(line, "LEVEL ", 6) == 0) level_ = std::stod(line + 6);
            else ParseScenarioLineEx(line, status);
            if (hasty) return;
        }
        Log(std::string(GetName()) + " clbkLoadStateEx: end");
    }

private:
    double level_ = 0;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new Keeper(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<Keeper*>(vessel); }
