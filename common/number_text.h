// Numbers in texts: the shortest decimal text that reads back as the same
// double (15 to 17 significant digits), what the host writes into scenario files
// and how the runner shows a number in its messages; and the value of a
// hexadecimal digit, as the runner's \xHH and the live link's %HH read them.
#ifndef VARX_NUMBER_TEXT_H
#define VARX_NUMBER_TEXT_H

#include <cstdio>
#include <cstdlib>
#include <string>

namespace varx {

inline std::string ShortestNumberText(double d) {
    char text[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, d);
        if (std::strtod(text, nullptr) == d) break;
    }
    return text;
}

// 0 to 15 for a hexadecimal digit of either case; -1 for any other byte.
inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace varx

#endif
