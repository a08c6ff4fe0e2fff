// --watch: one MFD kept live in the terminal after the script has run.
//
// Each redraw is laid out on a grid of text rows, every text in its colour
// (24-bit ANSI colours, when the output is a terminal and NO_COLOR is not set),
// with the button labels and the simulation time below. The grid is the
// display's: what a module draws outside it, at any coordinates, is cut off.
// Keys act at once: M P N R F go to the MFD as key presses, 1 to 5 press its
// buttons, space runs one second of simulation time, q quits. On a terminal the input is put in raw mode
// (no line editing, no echo) for the watch and restored on every way out,
// signals included. Input that is not a terminal is read as the same keys, so a
// watch can be driven from a file; its end quits like q.
#ifndef VARX_RUNNER_TERMINAL_WATCH_H
#define VARX_RUNNER_TERMINAL_WATCH_H

#include "hostapp.h"

#include <ostream>
#include <string>

// Watches the MFD at `at` (`where` names it for the heading) until q or the end
// of the input. False, with the reason, when the MFD stops drawing.
bool WatchMfd(simhost::MfdAt at, const std::string& where, std::ostream& out, std::string* error);

#endif
