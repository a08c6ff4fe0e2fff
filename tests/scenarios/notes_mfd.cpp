// A plug-in whose one MFD mode, "Notes", keeps the lines a scenario gives it:
// its ReadStatus takes every line of its section (a line SAVED N gives the
// count of saves), its display shows the count and the lines, one a row, and
// its WriteStatus writes them back after a line that counts its saves, so that
// a scenario saved and loaded again shows what went through both. It needs no
// C++ library, so that it builds in the simulator's ABI too.
#include "Orbitersdk.h"

namespace {

int g_mode = 0;
constexpr int kNotes = 8, kLength = 64;

int Length(const char* s) {
    int n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// `from` after `prefix` into `to` (kLength bytes), cut to fit.
void Copy(char* to, const char* prefix, const char* from) {
    int n = 0;
    const char* const parts[2] = {prefix, from};
    for (const char* part : parts)
        for (int i = 0; part[i] != '\0' && n < kLength - 1; ++i) to[n++] = part[i];
    to[n] = '\0';
}

bool StartsWith(const char* s, const char* prefix) {
    for (; *prefix != '\0'; ++s, ++prefix)
        if (*s != *prefix) return false;
    return true;
}

class NotesMfd : public MFD2 {
public:
    NotesMfd(DWORD w, DWORD h, VESSEL* vessel) : MFD2(w, h, vessel) {}

    void ReadStatus(FILEHANDLE scn) override {
        for (char* line = nullptr; oapiReadScenario_nextline(scn, line);) {
            if (StartsWith(line, "SAVED ")) {
                saves_ = 0;
                for (const char* d = line + 6; *d >= '0' && *d <= '9'; ++d) saves_ = saves_ * 10 + (*d - '0');
            } else if (count_ < kNotes) {
                Copy(notes_[count_++], "", line);
            }
        }
    }
    void WriteStatus(FILEHANDLE scn) const override {
        oapiWriteScenario_int(scn, const_cast<char*>("SAVED"), saves_ + 1);
        char line[kLength];
        for (int i = 0; i < count_; ++i) {
            Copy(line, "  ", notes_[i]);
            oapiWriteLine(scn, line);
        }
    }
    bool Update(oapi::Sketchpad* skp) override {
        char saved[kLength] = "saved ";
        char digits[12];
        int n = 0;
        for (int v = saves_; n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
        int at = Length(saved);
        while (n > 0) saved[at++] = digits[--n];
        saved[at] = '\0';
        skp->Text(0, 0, saved, at);
        for (int i = 0; i < count_; ++i) skp->Text(0, 20 * (i + 1), notes_[i], Length(notes_[i]));
        return true;
    }

private:
    char notes_[kNotes][kLength] = {};
    int count_ = 0;
    int saves_ = 0;
};

OAPI_MSGTYPE NotesProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    MFD* mfd = new NotesMfd(static_cast<DWORD>(wparam & 0xFFFF), static_cast<DWORD>((wparam >> 16) & 0xFFFF),
                            reinterpret_cast<VESSEL*>(lparam));
    return static_cast<OAPI_MSGTYPE>(reinterpret_cast<intptr_t>(mfd));
}

}  // namespace

DLLCLBK void InitModule(HINSTANCE) {
    static char name[] = "Notes";
    MFDMODESPECEX mode{name, OAPI_KEY_N, nullptr, NotesProc};
    g_mode = oapiRegisterMFDMode(mode);
}

DLLCLBK void ExitModule(HINSTANCE) { oapiUnregisterMFDMode(g_mode); }
