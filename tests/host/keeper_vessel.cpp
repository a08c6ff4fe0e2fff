// A vessel module that keeps its state in scenarios: clbkSaveState writes its
// own lines after the default ones, clbkLoadStateEx reads the block, taking its
// own lines and handing the rest to ParseScenarioLineEx, as vessel modules do.
// Every call is written to the host's log, so that a test sees the order of the
// callbacks and its own lines return. A vessel named "Hasty" reads only the
// first line of its block; one named "Plain" writes its standard lines with
// SaveDefaultState. The level's line is formatted by the host
// (oapiWriteLogV), the others by the module itself: no C or C++ library, which
// the build in the simulator's ABI lacks.
#include "Orbitersdk.h"
#include "log_line.h"

namespace {

char* Chars(const char* s) { return const_cast<char*>(s); }

// The text after `head` when line starts with it, else null.
const char* After(const char* line, const char* head) {
    for (; *head != '\0'; ++line, ++head)
        if (*line != *head) return nullptr;
    return line;
}

// A decimal number such as oapiWriteScenario_float writes (no exponent).
double Number(const char* text) {
    double sign = 1, value = 0, unit = 1;
    if (*text == '-') {
        sign = -1;
        ++text;
    }
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
    if (*text == '.')
        for (++text; *text >= '0' && *text <= '9'; ++text) value += (*text - '0') * (unit /= 10);
    return sign * value;
}

class Keeper final : public VESSEL2 {
public:
    Keeper(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkSetClassCaps(FILEHANDLE) override { LogLine() << GetName() << " clbkSetClassCaps"; }
    void clbkPostCreation() override { oapiWriteLogV("%s clbkPostCreation, level %f", GetName(), level_); }

    void clbkSaveState(FILEHANDLE scn) override {
        // "Plain" writes the standard lines through VESSEL's own call.
        if (SameText(GetName(), "Plain")) SaveDefaultState(scn);
        else VESSEL2::clbkSaveState(scn);
        oapiWriteScenario_float(scn, Chars("LEVEL"), level_ + 0.25);
        oapiWriteScenario_string(scn, Chars("CREW"), Chars("Ann Bo"));
    }
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        const bool hasty = SameText(GetName(), "Hasty");
        for (char* line = nullptr; oapiReadScenario_nextline(scn, line);) {
            LogLine() << GetName() << " clbkLoadStateEx: " << line;
            if (const char* level = After(line, "LEVEL ")) level_ = Number(level);
            else ParseScenarioLineEx(line, status);
            if (hasty) return;
        }
        LogLine() << GetName() << " clbkLoadStateEx: end";
    }

private:
    double level_ = 0;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new Keeper(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<Keeper*>(vessel); }
