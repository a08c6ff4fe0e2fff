// The default MFD font's character cell, which an MFD is given when it opens
// (mfds.cpp), made by the default font's height (drawing_record.cpp).
#ifndef VARX_HOST_CHAR_CELL_H
#define VARX_HOST_CHAR_CELL_H

namespace simhost {

// The default MFD font's character cell for a display of that size.
struct CharCell {
    unsigned width, height;
};
CharCell DefaultCharCell(unsigned displayWidth, unsigned displayHeight);

}  // namespace simhost

#endif
