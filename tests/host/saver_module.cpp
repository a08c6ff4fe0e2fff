// A plug-in of the older kind that keeps a state in scenarios: its free
// callbacks opcSaveState and opcLoadState, found by name. What it reads back it
// writes to the host's log, a line each, so a test can see its own lines return.
#include "Orbitersdk.h"
#include "log_line.h"

namespace {

int g_saves = 0;

char* Chars(const char* s) { return const_cast<char*>(s); }

}  // namespace

DLLCLBK void InitModule(HINSTANCE) {}
DLLCLBK void ExitModule(HINSTANCE) {}

DLLCLBK void opcSaveState(FILEHANDLE scn) {
    oapiWriteScenario_string(scn, Chars("NAME"), Chars("Saver state"));
    oapiWriteScenario_int(scn, Chars("SAVES"), ++g_saves);
    oapiWriteScenario_float(scn, Chars("LEVEL"), 0.25);
    oapiWriteScenario_vec(scn, Chars("AXIS"), _V(1, 0, -1));
    oapiWriteLine(scn, Chars("  ENDLESS is not the end"));
}

DLLCLBK void opcLoadState(FILEHANDLE scn) {
    for (char* line = nullptr; oapiReadScenario_nextline(scn, line);)
        LogLine() << "opcLoadState: " << line;
    oapiWriteLog(Chars("opcLoadState: end"));
}
