// The core's value types: one table, VARX_VALUE_TYPES, that everything done per
// type is made from: ValueType, the core's typed stores and its put and get
// exports, the monitor's reads and texts, the runner's TYPE words and calls, and
// the fuzzer's choices. Code that does something per type asks a type's row
// (ValueRow<type>, or RowOf<C type>) or visits the row of a type known only at
// run time (VisitValueType). Only kValueTypes, the order in which the types
// are listed, names them again, and the build holds it to the table.
//
// What stays outside the table is the published contract: the client header
// (Varx2.h) gives each type's code (VNX_TYPE_*) and its two exports, spelled out
// for the module author. The table names both, so the compiler holds the two to
// each other: a row whose code or exports the header lacks does not compile, nor
// does an export defined with other parameters than the header's.
#ifndef VARX_VALUE_TYPES_H
#define VARX_VALUE_TYPES_H

#include "Varx2.h"
#include "value_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>

// One row a type, in the order the core makes its stores (from BoolStore to
// HandleStore, the type index last, which is not a row):
//
//   VARX_VALUE_TYPE(Name, Held, kind, code, suffix, word, values, what, text)
//
//   Name    ValueType::kName, and NameStore, the core's store of the type
//   Held    the C type of a value as the store holds it and the exports copy it
//   kind    how a value is passed and held (ValueKind, below)
//   code    its type code in the client header
//   suffix  its exports are VnxPut_suffix_v1 and VnxGet_suffix_v1
//   word    the runner's TYPE word
//   values  the words of one value in a runner script
//   what    one of those words, as the runner's errors name it
//   text    how a listing writes a value (value_text.h); a text stands as it
//           is (nullptr); a structure address, whose structure the core never
//           reads, shows this word in place of its code
#define VARX_VALUE_TYPES(VARX_VALUE_TYPE)                                                                       \
    VARX_VALUE_TYPE(Bool, bool, kCopy, VNX_TYPE_BOOL, bool, "bool", 1, "a bool", AppendBoolText)                  \
    VARX_VALUE_TYPE(Int, int, kCopy, VNX_TYPE_INT, int, "int", 1, "an int", AppendIntText)                        \
    VARX_VALUE_TYPE(Double, double, kCopy, VNX_TYPE_DOUBLE, double, "double", 1, "a double", AppendFixedText)     \
    VARX_VALUE_TYPE(Vector3, VECTOR3, kCopy, VNX_TYPE_VECTOR3, VECTOR3, "vector", 3, "a vector's element",        \
                    AppendVectorText)                                                                            \
    VARX_VALUE_TYPE(Matrix3, MATRIX3, kCopy, VNX_TYPE_MATRIX3, MATRIX3, "matrix3", 9, "a matrix element",        \
                    AppendMatrix3Text)                                                                           \
    VARX_VALUE_TYPE(Matrix4, MATRIX4, kCopy, VNX_TYPE_MATRIX4, MATRIX4, "matrix4", 16, "a matrix element",       \
                    AppendMatrix4Text)                                                                           \
    VARX_VALUE_TYPE(Text, std::string, kText, VNX_TYPE_TEXT, c_str, "text", 1, "a text", nullptr)               \
    VARX_VALUE_TYPE(Struct, VxStruct*, kAddress, VNX_TYPE_STRUCT, VxStruct, "struct", 1, "a label", "struct")     \
    VARX_VALUE_TYPE(Base, VxBase*, kAddress, VNX_TYPE_BASE, VxBase, "oldstruct", 1, "a label", "old struct")      \
    VARX_VALUE_TYPE(Handle, OBJHANDLE, kObject, VNX_TYPE_HANDLE, OBJHANDLE, "handle", 1, "an object's name",     \
                    AppendHandleText)

namespace varx {

// How a value is passed and held. The kind decides the shape of the exports and
// what the core checks; everything else about a type is in its row.
enum class ValueKind {
    kCopy,      // passed by address, copied in and out
    kObject,    // a copy too, of a handle that must name an object the host knows
    kText,      // a zero-terminated text, copied without its terminator; read by the two-call protocol
    kAddress,   // the address of a structure of the publisher's, kept as it is, for good
};

enum class ValueType : char {
#define VARX_VALUE_TYPE_ENUMERATOR(Name, Held, kind, code, ...) k##Name = code,
    VARX_VALUE_TYPES(VARX_VALUE_TYPE_ENUMERATOR)
#undef VARX_VALUE_TYPE_ENUMERATOR
};

constexpr char CodeOf(ValueType type) { return static_cast<char>(type); }

// A type's row. Put and Get give the export of a binding with fields named as
// the exports (varx::Client, or anything alike); PutName and GetName are their
// names.
template <ValueType type>
struct ValueRow;

#define VARX_VALUE_TYPE_ROW(Name, Held_, kind_, code_, suffix, word_, values_, what_, text_) \
    template <>                                                                          \
    struct ValueRow<ValueType::k##Name> {                                                \
        using Held = Held_;                                                              \
        static constexpr ValueType type = ValueType::k##Name;                            \
        static constexpr ValueKind kind = ValueKind::kind_;                              \
        static constexpr char code = code_;                                              \
        static constexpr const char* word = word_;                                       \
        static constexpr int values = values_;                                           \
        static constexpr const char* what = what_;                                       \
        static constexpr auto text = text_;                                              \
        static constexpr const char PutName[] = "VnxPut_" #suffix "_v1";                 \
        static constexpr const char GetName[] = "VnxGet_" #suffix "_v1";                 \
        template <typename Core>                                                         \
        static auto Put(const Core& core) {                                              \
            return core.VnxPut_##suffix##_v1;                                            \
        }                                                                                \
        template <typename Core>                                                         \
        static auto Get(const Core& core) {                                              \
            return core.VnxGet_##suffix##_v1;                                            \
        }                                                                                \
    };
VARX_VALUE_TYPES(VARX_VALUE_TYPE_ROW)
#undef VARX_VALUE_TYPE_ROW

// The row of the type whose values are of C type `Held`.
template <typename Held>
struct RowOf;
#define VARX_VALUE_TYPE_ROW_OF(Name, Held, ...) \
    template <>                                 \
    struct RowOf<Held> : ValueRow<ValueType::k##Name> {};
VARX_VALUE_TYPES(VARX_VALUE_TYPE_ROW_OF)
#undef VARX_VALUE_TYPE_ROW_OF

// Every value type, in the table's order.
inline constexpr ValueType kTableOrder[] = {
#define VARX_VALUE_TYPE_IN_ORDER(Name, ...) ValueType::k##Name,
    VARX_VALUE_TYPES(VARX_VALUE_TYPE_IN_ORDER)
#undef VARX_VALUE_TYPE_IN_ORDER
};
inline constexpr std::size_t kValueTypeCount = sizeof kTableOrder / sizeof kTableOrder[0];

// Calls visit(ValueRow<type>{}) and gives what it returns. Every call is made
// for the row at hand, so `visit` is a template (a generic lambda) whose
// instances all return one type. A value outside the enumeration (none is made:
// ValueTypeOf tests every code) visits nothing and gives that type's zero.
template <typename Visit>
constexpr decltype(auto) VisitValueType(ValueType type, Visit&& visit) {
    switch (type) {
#define VARX_VALUE_TYPE_CASE(Name, ...) \
    case ValueType::k##Name: return visit(ValueRow<ValueType::k##Name>{});
        VARX_VALUE_TYPES(VARX_VALUE_TYPE_CASE)
#undef VARX_VALUE_TYPE_CASE
    }
    using Result = decltype(visit(ValueRow<kTableOrder[0]>{}));
    if constexpr (!std::is_void_v<Result>) return Result{};
}

// The value type of a type code; none for any other byte (0 among them, which
// a delete passes to mean any type).
constexpr std::optional<ValueType> ValueTypeOf(char code) {
    switch (code) {
#define VARX_VALUE_TYPE_OF_CODE(Name, Held, kind, code, ...) \
    case code: return ValueType::k##Name;
        VARX_VALUE_TYPES(VARX_VALUE_TYPE_OF_CODE)
#undef VARX_VALUE_TYPE_OF_CODE
    default: return std::nullopt;
    }
}

constexpr ValueKind KindOf(ValueType type) {
    return VisitValueType(type, [](auto row) { return row.kind; });
}

// A structure address: a key that holds one keeps it for good.
constexpr bool IsStructure(ValueType type) { return KindOf(type) == ValueKind::kAddress; }

// The types of the kinds asked for, in the table's order (the fuzzer's choices).
template <ValueKind... kinds>
constexpr bool OfKinds(ValueType type) {
    return ((KindOf(type) == kinds) || ...);
}
template <ValueKind... kinds>
constexpr std::size_t CountOfKinds() {
    std::size_t n = 0;
    for (ValueType type : kTableOrder) n += OfKinds<kinds...>(type) ? 1 : 0;
    return n;
}
template <ValueKind... kinds>
constexpr std::array<ValueType, CountOfKinds<kinds...>()> TypesOfKinds() {
    std::array<ValueType, CountOfKinds<kinds...>()> types{};
    std::size_t n = 0;
    for (ValueType type : kTableOrder)
        if (OfKinds<kinds...>(type)) types[n++] = type;
    return types;
}

// Every value type in the order the client header gives their codes, which is
// the order in which they are listed (the runner's TYPE words): the plain values
// first, then the two kinds of structure address.
inline constexpr ValueType kValueTypes[] = {
    ValueType::kInt,     ValueType::kBool,   ValueType::kDouble, ValueType::kVector3, ValueType::kMatrix3,
    ValueType::kMatrix4, ValueType::kHandle, ValueType::kText,   ValueType::kStruct,  ValueType::kBase,
};

constexpr bool ListsEveryTypeOnce() {
    if (sizeof kValueTypes / sizeof kValueTypes[0] != kValueTypeCount) return false;
    for (ValueType type : kTableOrder) {
        std::size_t seen = 0;
        for (ValueType listed : kValueTypes) seen += listed == type;
        if (seen != 1) return false;
    }
    return true;
}
static_assert(ListsEveryTypeOnce(), "kValueTypes lists every type of the table once");

}  // namespace varx

#endif
