// The picture of an MFD's redraw, as a cockpit would show it.
//
// The display, at its own size in pixels, dark, with every recorded text in its
// colour, its font's height and its alignment, in DejaVu Sans Mono (Debian's
// fonts-dejavu-core) through FreeType, and every recorded shape (lines in the
// pen's colour, width and dashes, outlines and fills), in draw order; and beside
// it, left and right, the strips
// of the MFD's twelve buttons (0 to 5 down the left, 6 to 11 down the right),
// each labelled as the MFD labels it. A strip is a fifth of the display's height
// wide, so the picture is (W + 2 * (H / 5)) by H pixels. Texts are clipped to
// the display, as the display's edge would clip them; so are shapes.
#ifndef VARX_RUNNER_MFD_PICTURE_H
#define VARX_RUNNER_MFD_PICTURE_H

#include "hostapp.h"

#include <optional>
#include <string>
#include <vector>

constexpr int kMfdButtons = 12;

// The width of one button strip for a display `height` pixels high.
unsigned ButtonStripWidth(unsigned height);

// Writes the PNG; `labels` holds one entry per button (missing ones: none).
// False, with the reason, when the font or the file cannot be used; a file that
// could not be written completely is removed.
bool WriteMfdPicture(const simhost::MfdFrame& frame, const std::vector<std::optional<std::string>>& labels,
                     const std::string& path, std::string* error);

#endif
