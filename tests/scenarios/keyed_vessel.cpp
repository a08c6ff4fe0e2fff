// A vessel module for the runner's scenarios whose doors open and close on
// Ctrl+1, as the simulator's vessels take keys, and which shares in the core,
// under the module name "Keyed", what the keyboard gave it: Doors (bool, open),
// Keys (text: each clbkConsumeBufferedKey in order, "[ctrl-][shift-][alt-]KEY:down"
// or ":up", comma-separated, KEY a digit or else the key's code), Held (int: the
// keys down in the last keyboard state clbkConsumeDirectKey got), Odd (int: the
// bytes of any such state that were neither 0 nor 0x80) and Direct (int: how
// many such calls came).
#include "Orbitersdk.h"
#include "varx_client.h"

#include <string>

namespace {

varx::Client& Core() {
    static varx::Client core;
    if (!core.Loaded()) core.Bind(VNX_CORE_PATH_POSIX);
    return core;
}

std::string KeyText(DWORD key, bool down, const char* kstate) {
    std::string text;
    if (KEYMOD_CONTROL(kstate)) text += "ctrl-";
    if (KEYMOD_SHIFT(kstate)) text += "shift-";
    if (KEYMOD_ALT(kstate)) text += "alt-";
    if (key >= OAPI_KEY_1 && key <= OAPI_KEY_9) text += static_cast<char>('1' + (key - OAPI_KEY_1));
    else if (key == OAPI_KEY_0) text += '0';
    else text += std::to_string(key);
    return text + (down ? ":down" : ":up");
}

class Keyed final : public VESSEL2 {
public:
    Keyed(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkPostCreation() override { Share(); }

    int clbkConsumeDirectKey(char* kstate) override {
        held_ = 0;
        for (int i = 0; i < 256; ++i) {
            if (KEYDOWN(kstate, i)) ++held_;
            if (kstate[i] != 0 && static_cast<unsigned char>(kstate[i]) != 0x80) ++odd_;
        }
        ++direct_;
        Share();
        return 0;
    }

    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override {
        keys_ += (keys_.empty() ? "" : ",") + KeyText(key, down, kstate);
        int consumed = 0;
        if (down && key == OAPI_KEY_1 && KEYMOD_CONTROL(kstate)) {
            doors_ = !doors_;
            consumed = 1;
        }
        Share();
        return consumed;
    }

private:
    void Share() {
        Core().VnxPut_bool_v1("Keyed", "Doors", &doors_, GetHandle());
        Core().VnxPut_c_str_v1("Keyed", "Keys", keys_.c_str(), GetHandle());
        Core().VnxPut_int_v1("Keyed", "Held", &held_, GetHandle());
        Core().VnxPut_int_v1("Keyed", "Odd", &odd_, GetHandle());
        Core().VnxPut_int_v1("Keyed", "Direct", &direct_, GetHandle());
    }
    bool doors_ = false;
    std::string keys_;
    int held_ = 0, odd_ = 0, direct_ = 0;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new Keyed(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<Keyed*>(vessel); }
