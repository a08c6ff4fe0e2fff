// The stand-in host's drawing: the default MFD font's character cell.
#ifndef VARX_HOST_DRAWING_H
#define VARX_HOST_DRAWING_H

#include "hostapp.h"

namespace simhost {

// The default MFD font's character cell for a display of that size.
struct CharCell {
    unsigned width, height;
};
CharCell DefaultCharCell(unsigned displayWidth, unsigned displayHeight);

}  // namespace simhost

#endif
