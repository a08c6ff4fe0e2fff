// The SDK's input boxes, custom commands and delayed keys, handed to what the
// user answers (modules/user_input.cpp).
#include "modules/modules.h"

#ifdef _MSC_VER
#  include <intrin.h>
#  define SIMHOST_CALLER() _ReturnAddress()
#else
#  define SIMHOST_CALLER() __builtin_return_address(0)
#endif

void oapiOpenInputBox(char* title, bool (*Clbk)(void*, char*, void*), char*, int, void* usrdata) {
    simhost::OpenInputBox(title, Clbk, usrdata, SIMHOST_CALLER());
}

DWORD oapiRegisterCustomCmd(char* label, char* desc, CustomFunc func, void* context) {
    return simhost::RegisterCustomCommand(label, desc, func, context);
}

bool oapiUnregisterCustomCmd(int cmdId) { return simhost::UnregisterCustomCommand(cmdId); }

// Every key may repeat here: there is no keyboard whose repeat could be refused.
bool oapiAcceptDelayedKey(char, double) { return true; }
