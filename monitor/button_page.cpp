// The monitor's one button page (button_page.h): its five buttons, keys and menu.
#include "button_page.h"

namespace {

const MFDBUTTONMENU kMenu[5] = {
    {"Mode Select", nullptr, 'M'},
    {"Prev Page", nullptr, 'P'},
    {"Next Page", nullptr, 'N'},
    {"Reset Activity Log", nullptr, 'R'},
    {"Toggle Font Size", nullptr, 'F'},
};

}  // namespace

VarnexMFD_Buttons::VarnexMFD_Buttons() {
    // The page must exist before the first registration, which appends to the last page added.
    // Registrations follow kMenu's order, so button 1 is PRV, key P and Prev Page.
    AddPage(kMenu, 5);
    RegisterFuncPriv("MOD", OAPI_KEY_M, &VarnexMFD_Screen::NextMode);
    RegisterFuncPriv("PRV", OAPI_KEY_P, &VarnexMFD_Screen::PrevPage);
    RegisterFuncPriv("NXT", OAPI_KEY_N, &VarnexMFD_Screen::NextPage);
    RegisterFuncPriv("RST", OAPI_KEY_R, &VarnexMFD_Screen::ResetLog);
    RegisterFuncPriv("FNT", OAPI_KEY_F, &VarnexMFD_Screen::ToggleFont);
}

// An unbound key is refused at once; one page leaves no other to search.
bool VarnexMFD_Buttons::KeyLookupSpansPages() const { return false; }
