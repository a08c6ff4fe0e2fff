// The link's JSON: names as bytes, values by type.
//
// Names, texts and log fields are bytes, and JSON strings are Unicode: byte
// 0xNN is carried as the code point U+00NN (bytes below 0x80 as themselves), so
// every byte string round-trips exactly and every JSON string of code points up
// to U+00FF names one byte string. Path segments are percent-encoded UTF-8 of
// the same code points.
//
// Values by type (the type words are the runner's):
//   int: integer. bool: true/false. double: number, or "NaN", "Infinity",
//   "-Infinity". vector: [x, y, z]. matrix3, matrix4: rows of numbers.
//   handle: {"name": NAME | null, "handle": "0x..."}, or null for the null
//   handle; an edit names the object: {"name": NAME} (the core stores no null
//   handle: a put of one would remove the variable, so it is refused).
//   text: string. struct, oldstruct: {"address": "0x..."}, never edited.
#ifndef VARNEX_LINK_JSON_MAPPING_H
#define VARNEX_LINK_JSON_MAPPING_H

#include "engine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vlink {

using Json = nlohmann::json;

// Bytes as UTF-8 of the code points of the same numbers.
std::string BytesToUtf8(std::string_view bytes);
// Back: false for text that is not UTF-8 or has a code point above U+00FF or
// U+0000.
bool Utf8ToBytes(std::string_view utf8, std::string* bytes);
// A JSON string for bytes.
inline Json BytesJson(std::string_view bytes) { return Json(BytesToUtf8(bytes)); }

// One path segment: percent-decoded, then as above. False when it does not
// decode.
bool DecodeSegment(std::string_view segment, std::string* bytes);

// "0x" and the handle in upper-case hexadecimal digits, as wide as a pointer.
std::string HandleHex(std::uintptr_t handle);
// Back; false for anything else.
bool ParseHandleHex(std::string_view text, std::uintptr_t* handle);

// The type word of a type code ("" for no known code), and back (0 for none).
const char* TypeWord(char code);
char TypeCode(std::string_view word);
// The type words, "int, bool, ...", for an answer that refuses another.
std::string TypeWordList();

Json ValueJson(const Value& value);
Json VesselJson(const Vessel& vessel);
Json VariableJson(const Vessel& vessel, const Variable& variable);
Json RemovedJson(const Removed& removed);
Json LogEntryJson(const LogEntry& entry);
Json EditJson(const Edit& edit);

// An edit's value of `type` from JSON into *out (a handle's object name into
// out->text, named). False with the reason otherwise.
bool ValueFromJson(char type, const Json& json, Value* out, std::string* why);

}  // namespace vlink

#endif
