// The texts of stored values as the monitor lists them. Pure functions of the
// value, shared with the headless runner so that both print a value alike.
#ifndef VARX_VALUE_TEXT_H
#define VARX_VALUE_TEXT_H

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

// The same texts, appended to *out: the monitor's listing reuses its texts'
// memory from one rebuild to the next.
void AppendIntText(std::string* out, int value);
void AppendBoolText(std::string* out, bool value);
void AppendFixedText(std::string* out, double value);
void AppendVectorText(std::string* out, const VECTOR3& value);
void AppendMatrix3Text(std::string* out, const MATRIX3& value);
void AppendMatrix4Text(std::string* out, const MATRIX4& value);
void AppendHandleText(std::string* out, OBJHANDLE value);

#endif
