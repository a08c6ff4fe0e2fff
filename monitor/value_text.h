// The texts of stored values as the monitor lists them. Pure functions of the
// value, shared with the headless runner so that both print a value alike.
#ifndef VARNEX_MFD_VALUE_TEXT_H
#define VARNEX_MFD_VALUE_TEXT_H

#include "Orbitersdk.h"

#include <string>

std::string IntText(int value);
std::string BoolText(bool value);
// "%f": six digits after the point.
std::string FixedText(double value);
// x, y and z, joined by ",".
std::string VectorText(const VECTOR3& value);
// The first three elements of the first row, joined by ",", then "...".
std::string Matrix3Text(const MATRIX3& value);
std::string Matrix4Text(const MATRIX4& value);
// "0x" and the handle as the simulator's "%p" writes it.
std::string HandleText(OBJHANDLE value);

#endif
