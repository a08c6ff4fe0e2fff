// The core's one way of handing out a text.
#ifndef VARX2_TEXT_OUTPUT_H
#define VARX2_TEXT_OUTPUT_H

#include "varx_bytes.h"

#include <string_view>

namespace Varx2 {

// Copies text and terminator into buffer only when the text's length is below the
// capacity *size; sets *size to the length + 1 either way.
inline void DeliverText(std::string_view text, char* buffer, unsigned int* size) {
    if (text.size() < *size) {
        varx::CopyBytes(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
    }
    *size = static_cast<unsigned int>(text.size() + 1);
}

}  // namespace Varx2

#endif
