// The shortest decimal text that reads back as the same double (15 to 17
// significant digits): what the host writes into scenario files, and how the
// runner shows a number in its messages.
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

}  // namespace varx

#endif
