// A keyboard state as the keyboard tests' modules write it to the host's log:
// the index of each byte that is 0x80, and index=value for any other byte that is
// not 0 ("-" when every byte is 0). Freestanding, as log_line.h.
#ifndef VARX_TESTS_HOST_KEY_STATE_TEXT_H
#define VARX_TESTS_HOST_KEY_STATE_TEXT_H

#include "log_line.h"

inline LogLine& KeyState(LogLine& line, const char* kstate) {
    bool any = false;
    for (int i = 0; i < 256; ++i) {
        const int value = static_cast<unsigned char>(kstate[i]);
        if (value == 0) continue;
        line << (any ? " " : "") << i;
        if (value != 0x80) line << "=" << value;
        any = true;
    }
    return any ? line : line << "-";
}

#endif
