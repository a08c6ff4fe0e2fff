// The core's value types, by the type codes of the client header (VNX_TYPE_*):
// the one table that the typed stores, the retyping path, the monitor's labels
// and texts, the runner's type words and the fuzzer's choices are driven from.
//
// Code that does something per type switches over ValueType with no default, so
// that the compiler (-Werror=switch) refuses a type added here but forgotten
// there; a byte that is no type code has no ValueType (ValueTypeOf).
#ifndef VARX_VALUE_TYPES_H
#define VARX_VALUE_TYPES_H

#include "Varx2.h"

#include <optional>

namespace varx {

enum class ValueType : char {
    kInt = VNX_TYPE_INT,
    kBool = VNX_TYPE_BOOL,
    kDouble = VNX_TYPE_DOUBLE,
    kVector3 = VNX_TYPE_VECTOR3,
    kMatrix3 = VNX_TYPE_MATRIX3,
    kMatrix4 = VNX_TYPE_MATRIX4,
    kHandle = VNX_TYPE_HANDLE,
    kText = VNX_TYPE_TEXT,
    kStruct = VNX_TYPE_STRUCT,
    kBase = VNX_TYPE_BASE,
};

// Every value type: the plain values first, then the two kinds of structure
// address (which a key keeps for good).
inline constexpr ValueType kValueTypes[] = {
    ValueType::kInt,    ValueType::kBool,   ValueType::kDouble, ValueType::kVector3, ValueType::kMatrix3,
    ValueType::kMatrix4, ValueType::kHandle, ValueType::kText,  ValueType::kStruct,  ValueType::kBase,
};

constexpr char CodeOf(ValueType type) { return static_cast<char>(type); }

// The value type of a type code; none for any other byte. (A switch: the stores
// ask on every put; the table and this agree, checked below.)
constexpr std::optional<ValueType> ValueTypeOf(char code) {
    switch (code) {
    case VNX_TYPE_INT: return ValueType::kInt;
    case VNX_TYPE_BOOL: return ValueType::kBool;
    case VNX_TYPE_DOUBLE: return ValueType::kDouble;
    case VNX_TYPE_VECTOR3: return ValueType::kVector3;
    case VNX_TYPE_MATRIX3: return ValueType::kMatrix3;
    case VNX_TYPE_MATRIX4: return ValueType::kMatrix4;
    case VNX_TYPE_HANDLE: return ValueType::kHandle;
    case VNX_TYPE_TEXT: return ValueType::kText;
    case VNX_TYPE_STRUCT: return ValueType::kStruct;
    case VNX_TYPE_BASE: return ValueType::kBase;
    default: return std::nullopt;
    }
}

constexpr bool TableAgrees() {
    for (ValueType type : kValueTypes)
        if (ValueTypeOf(CodeOf(type)) != type) return false;
    return true;
}
static_assert(TableAgrees(), "every type of the table has its code");

constexpr bool IsStructure(ValueType type) {
    switch (type) {
    case ValueType::kInt: case ValueType::kBool: case ValueType::kDouble: case ValueType::kVector3:
    case ValueType::kMatrix3: case ValueType::kMatrix4: case ValueType::kHandle: case ValueType::kText:
        return false;
    case ValueType::kStruct: case ValueType::kBase:
        return true;
    }
    return false;
}

}  // namespace varx

#endif
