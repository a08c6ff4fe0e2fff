// The link's JSON mapping (json_mapping.h).
#include "json_mapping.h"

#include "Varx2.h"
#include "number_text.h"
#include "varx_value_types.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vlink {

namespace {

// JSON has no number for NaN or the infinities, and nlohmann::json would write them as null, so
// they travel as three fixed strings that DoubleFromJson reads back. Finite values stay plain
// numbers.
Json DoubleJson(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    return d;
}

// Integers count as numbers too, so 3 and 3.0 both give 3.0. The strings must match exactly:
// "nan", "+Infinity" and "1.5" are refused. *out is written only on success.
bool DoubleFromJson(const Json& j, double* out) {
    if (j.is_number()) {
        *out = j.get<double>();
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "NaN") *out = std::numeric_limits<double>::quiet_NaN();
    else if (s == "Infinity") *out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity") *out = -std::numeric_limits<double>::infinity();
    else return false;
    return true;
}

// The i-th double of the value's bytes, or 0 when the value is too short to hold it. The copy goes
// through memcpy because the bytes sit in a string and need not be aligned for a double.
double DoubleAt(const Value& v, std::size_t i) {
    double d = 0;
    if (v.size() >= (i + 1) * sizeof d) std::memcpy(&d, v.Bytes() + i * sizeof d, sizeof d);
    return d;
}

// Any size other than a pointer's gives 0, which ValueJson shows as null for a handle and as an
// all-zero address for a structure.
std::uintptr_t AddressOf(const Value& v) {
    std::uintptr_t a = 0;
    if (v.size() == sizeof a) std::memcpy(&a, v.Bytes(), sizeof a);
    return a;
}

// The doubles are stored row after row: with n = 3, row 1 column 2 is double 5, at bytes 40 to 47.
// Matrix flattens in the same order, so the two must change together.
Json Rows(const Value& v, std::size_t n) {
    Json rows = Json::array();
    for (std::size_t r = 0; r < n; ++r) {
        Json row = Json::array();
        for (std::size_t c = 0; c < n; ++c) row.push_back(DoubleJson(DoubleAt(v, r * n + c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

// `count` doubles of a flat array into out->bytes.
bool Doubles(const Json& j, std::size_t count, Value* out) {
    if (!j.is_array() || j.size() != count) return false;
    unsigned char* bytes = out->Resize(count * sizeof(double));
    for (std::size_t i = 0; i < count; ++i) {
        double d;
        // A bad element leaves the elements before it already written, so a caller must not use
        // *out after false.
        if (!DoubleFromJson(j[i], &d)) return false;
        std::memcpy(bytes + i * sizeof d, &d, sizeof d);
    }
    return true;
}

// Checks the shape only, then flattens: [[1,2,3],[4,5,6],[7,8,9]] becomes 1 to 9 in that order.
// Doubles checks the elements themselves, so an array nested deeper is refused there.
bool Matrix(const Json& j, std::size_t n, Value* out) {
    if (!j.is_array() || j.size() != n) return false;
    Json flat = Json::array();
    for (const Json& row : j) {
        if (!row.is_array() || row.size() != n) return false;
        for (const Json& x : row) flat.push_back(x);
    }
    return Doubles(flat, n * n, out);
}


}  // namespace

std::string BytesToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, a byte such as 0xE9 is negative and would pass the test for below
        // 0x80 without this cast.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            // The top two bits go into the lead byte, which is therefore C2 or C3, and the low six
            // into the continuation: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// Empty input succeeds with empty bytes; callers that need a name test for that themselves. After
// false, *bytes may hold the part decoded so far.
bool Utf8ToBytes(std::string_view utf8, std::string* bytes) {
    bytes->clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == 0) return false;
        if (b < 0x80) {
            *bytes += static_cast<char>(b);
            continue;
        }
        // Two-byte forms of U+0080..U+00FF only: C2 or C3 and one continuation.
        if ((b != 0xC2 && b != 0xC3) || i + 1 >= utf8.size()) return false;
        const auto c = static_cast<unsigned char>(utf8[i + 1]);
        // A continuation byte has the form 10xxxxxx. C3 A9 then gives (3 << 6) | 0x29 = 0xE9.
        if ((c & 0xC0) != 0x80) return false;
        *bytes += static_cast<char>(((b & 0x1F) << 6) | (c & 0x3F));
        ++i;
    }
    return true;
}

// Percent escapes are undone first over the whole segment, because one code point can span two of
// them: "%C3%A9" becomes C3 A9 and then the byte E9. Decoding happens once, so "%252F" gives
// "%2F". An empty segment is refused, and so is "%00", by Utf8ToBytes.
bool DecodeSegment(std::string_view segment, std::string* bytes) {
    std::string utf8;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            utf8 += segment[i];
            continue;
        }
        // Both digits must be present: "%4" has size 2, and 0 + 2 >= 2 refuses it before anything
        // is read past the end.
        if (i + 2 >= segment.size()) return false;
        const int hi = varx::HexDigit(segment[i + 1]), lo = varx::HexDigit(segment[i + 2]);
        if (hi < 0 || lo < 0) return false;
        utf8 += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return !utf8.empty() && Utf8ToBytes(utf8, bytes);
}

std::string HandleHex(std::uintptr_t handle) {
    static const char digits[] = "0123456789ABCDEF";
    char text[2 + 2 * sizeof(void*)] = {'0', 'x'};
    // Fills from the last digit back to index 2, taking four bits each time, so small handles keep
    // their leading zeros.
    for (std::size_t i = sizeof text; i-- > 2; handle >>= 4) text[i] = digits[handle & 0xF];
    return std::string(text, sizeof text);
}

bool ParseHandleHex(std::string_view text, std::uintptr_t* handle) {
    // At least one digit, and no more than a pointer holds, so the shifts below cannot push bits
    // out. Fewer digits than HandleHex writes are accepted: "0x1f" gives 31.
    if (text.size() < 3 || text.size() > 2 + 2 * sizeof(void*) || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    std::uintptr_t h = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const int d = varx::HexDigit(text[i]);
        if (d < 0) return false;
        h = (h << 4) | static_cast<std::uintptr_t>(d);
    }
    *handle = h;
    return true;
}

// The runner's words, from the table of value types.
const char* TypeWord(char code) {
    const auto type = varx::ValueTypeOf(code);
    return type ? varx::VisitValueType(*type, [](auto row) { return row.word; }) : "";
}

char TypeCode(std::string_view word) {
    for (varx::ValueType type : varx::kValueTypes)
        if (word == TypeWord(varx::CodeOf(type))) return varx::CodeOf(type);
    return 0;
}

std::string TypeWordList() {
    std::string words;
    for (varx::ValueType type : varx::kValueTypes) words += (words.empty() ? "" : ", ") + std::string(TypeWord(varx::CodeOf(type)));
    return words;
}

Json ValueJson(const Value& v) {
    switch (v.type) {
    case VNX_TYPE_INT: {
        int i = 0;
        // A value of another size reads as 0.
        if (v.size() == sizeof i) std::memcpy(&i, v.Bytes(), sizeof i);
        return i;
    }
    case VNX_TYPE_BOOL: return v.size() == 1 && v.Bytes()[0] != 0;
    case VNX_TYPE_DOUBLE: return DoubleJson(DoubleAt(v, 0));
    case VNX_TYPE_VECTOR3: return Json::array({DoubleJson(DoubleAt(v, 0)), DoubleJson(DoubleAt(v, 1)), DoubleJson(DoubleAt(v, 2))});
    case VNX_TYPE_MATRIX3: return Rows(v, 3);
    case VNX_TYPE_MATRIX4: return Rows(v, 4);
    case VNX_TYPE_HANDLE: {
        const std::uintptr_t h = AddressOf(v);
        // Only a null handle becomes null as a whole. A handle whose object's name was not read
        // keeps its address and has a null name.
        if (h == 0) return nullptr;
        return Json{{"name", v.named ? BytesJson(v.text) : Json(nullptr)}, {"handle", HandleHex(h)}};
    }
    case VNX_TYPE_TEXT: return BytesJson(v.text);
    case VNX_TYPE_STRUCT:
    case VNX_TYPE_BASE: return Json{{"address", HandleHex(AddressOf(v))}};
    default: return nullptr;
    }
}

Json VesselJson(const Vessel& vessel) {
    return Json{{"name", vessel.named ? BytesJson(vessel.name) : Json(nullptr)}, {"handle", HandleHex(vessel.handle)}};
}

Json VariableJson(const Vessel& vessel, const Variable& v) {
    return Json{{"vessel", VesselJson(vessel)},
                {"module", BytesJson(v.module)},
                {"name", BytesJson(v.name)},
                {"type", TypeWord(v.value.type)},
                {"value", ValueJson(v.value)}};
}

Json RemovedJson(const Removed& r) {
    return Json{{"vessel", VesselJson(r.vessel)}, {"module", BytesJson(r.module)}, {"name", BytesJson(r.name)}};
}

Json LogEntryJson(const LogEntry& e) {
    // Made a string of one character, since a bare char would become a JSON number.
    return Json{{"kind", std::string(1, e.kind)},
                {"requester", BytesJson(e.requester)},
                {"module", BytesJson(e.module)},
                {"variable", BytesJson(e.variable)},
                {"vessel", BytesJson(e.vessel)},
                {"success", e.success}};
}

Json EditJson(const Edit& e) {
    Json j{{"time", e.time},
           {"wall", e.wall},
           {"what", e.put ? "put" : "delete"},
           {"vessel", VesselJson(e.vessel)},
           {"module", BytesJson(e.module)},
           {"name", BytesJson(e.name)}};
    // A delete has no value, so its JSON has neither "type" nor "value".
    if (e.put) {
        j["type"] = TypeWord(e.value.type);
        j["value"] = ValueJson(e.value);
    }
    return j;
}

// An unknown type leaves *out untouched; otherwise it is reset first and may be partly filled when
// the answer is false. *why is written only on failure.
bool ValueFromJson(char type, const Json& j, Value* out, std::string* why) {
    const std::string word = TypeWord(type);
    if (word.empty()) {
        *why = "unknown type";
        return false;
    }
    *out = Value{};
    out->type = type;
    // Returns false, so a case can set the reason and refuse in one expression, as in Doubles(...)
    // || wrong(...).
    auto wrong = [&](const char* expected) {
        *why = "a " + word + " value must be " + expected;
        return false;
    };
    switch (type) {
    case VNX_TYPE_INT: {
        // A number written with a fraction is refused, even 3.0.
        if (!j.is_number_integer()) return wrong("an integer");
        const auto n = j.get<long long>();
        // Must come before the range test on n: 18446744073709551615 converted to long long is -1,
        // which would pass as an int.
        if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                          std::numeric_limits<int>::max()))
            return wrong("an integer of 32 bits");
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return wrong("an integer of 32 bits");
        const int i = static_cast<int>(n);
        std::memcpy(out->Resize(sizeof i), &i, sizeof i);
        return true;
    }
    case VNX_TYPE_BOOL: {
        if (!j.is_boolean()) return wrong("true or false");
        const bool b = j.get<bool>();
        std::memcpy(out->Resize(sizeof b), &b, sizeof b);
        return true;
    }
    case VNX_TYPE_DOUBLE: {
        double d;
        if (!DoubleFromJson(j, &d)) return wrong("a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
        std::memcpy(out->Resize(sizeof d), &d, sizeof d);
        return true;
    }
    case VNX_TYPE_VECTOR3:
        return Doubles(j, 3, out) || wrong("an array of three numbers");
    case VNX_TYPE_MATRIX3:
        return Matrix(j, 3, out) || wrong("three rows of three numbers");
    case VNX_TYPE_MATRIX4:
        return Matrix(j, 4, out) || wrong("four rows of four numbers");
    case VNX_TYPE_HANDLE: {
        // The core stores no null handle: a put of one removes the variable.
        if (j.is_null()) {
            *why = "the core stores no null handle (DELETE removes the variable)";
            return false;
        }
        // The presence test comes first because operator[] on a const object must not be given a
        // missing key. Other members are ignored, so the form ValueJson writes, with its "handle",
        // is accepted when its name is a string.
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
            return wrong("{\"name\": OBJECT}");
        if (!Utf8ToBytes(j["name"].get_ref<const std::string&>(), &out->text) || out->text.empty())
            return wrong("named by code points from U+0001 to U+00FF");
        // Only the name is kept; raw stays empty, as no handle is looked up here.
        out->named = true;
        return true;
    }
    case VNX_TYPE_TEXT: {
        // An empty string is a valid text, unlike an empty object name above.
        if (!j.is_string()) return wrong("a string");
        if (!Utf8ToBytes(j.get_ref<const std::string&>(), &out->text))
            return wrong("a string of code points from U+0001 to U+00FF");
        return true;
    }
    case VNX_TYPE_STRUCT:
    case VNX_TYPE_BASE:
        *why = "structure addresses cannot be edited";
        return false;
    default:
        *why = "unknown type";
        return false;
    }
}

}  // namespace vlink
