// A plug-in whose one MFD mode, "Notes", keeps the lines a scenario gives it:
// its ReadStatus takes every line of its section, its display shows them, one
// a row, and its WriteStatus writes them back after a line that counts its
// saves, so that a scenario saved and loaded again shows what went through
// both. The lines it was given live in the MFD, as a mode's state does.
#include "Orbitersdk.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int g_mode = 0;

class NotesMfd : public MFD2 {
public:
    NotesMfd(DWORD w, DWORD h, VESSEL* vessel) : MFD2(w, h, vessel) {}

    void ReadStatus(FILEHANDLE scn) override {
        for (char* line = nullptr; oapiReadScenario_nextline(scn, line);) {
            if (std::strncmp(line, "SAVED ", 6) == 0) std::sscanf(line + 6, "%d", &saves_);
            else notes_.push_back(line);
        }
    }
    void WriteStatus(FILEHANDLE scn) const override {
        oapiWriteScenario_int(scn, const_cast<char*>("SAVED"), saves_ + 1);
        for (const std::string& note : notes_) oapiWriteLine(scn, const_cast<char*>(("  " + note).c_str()));
    }
    bool Update(oapi::Sketchpad* skp) override {
        char saved[32];
        std::snprintf(saved, sizeof saved, "saved %d", saves_);
        skp->Text(0, 0, saved, static_cast<int>(std::strlen(saved)));
        int y = 20;
        for (const std::string& note : notes_) {
            skp->Text(0, y, note.c_str(), static_cast<int>(note.size()));
            y += 20;
        }
        return true;
    }

private:
    std::vector<std::string> notes_;
    int saves_ = 0;
};

OAPI_MSGTYPE NotesProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    MFD* mfd = new NotesMfd(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<VESSEL*>(lparam));
    return static_cast<OAPI_MSGTYPE>(reinterpret_cast<INT_PTR>(mfd));
}

}  // namespace

DLLCLBK void InitModule(HINSTANCE) {
    static char name[] = "Notes";
    MFDMODESPECEX mode{name, OAPI_KEY_N, nullptr, NotesProc};
    g_mode = oapiRegisterMFDMode(mode);
}

DLLCLBK void ExitModule(HINSTANCE) { oapiUnregisterMFDMode(g_mode); }
