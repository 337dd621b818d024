#pragma once

#include "engine/data/Value.h"

#include <string>
#include <string_view>

namespace engine {

class FileProblems;

/// Deepest nesting of arrays and dictionaries a property list may have; a
/// deeper file is refused as malformed.
inline constexpr int kMaxPlistDepth = 512;

// Reading. XML property lists map to `Value` as: dict → dictionary, array →
// array, string → string, integer → integer, real → real, true/false → bool,
// date and data → their text as a string (data with its white space removed).
// Every reader takes a file name, looked up through FileUtils' search paths, or
// a path. A file that is missing, empty or malformed reads as null (or as an
// empty map or vector) and leaves exactly one problem line naming it. Faults
// inside an otherwise good file (an unknown element, a key without a value)
// drop the faulty entry and are reported in that same single line.

/// The root value of the property-list file `nameOrPath`; null when unreadable.
Value readPlistFile(const std::string& nameOrPath);
/// The root dictionary of `nameOrPath`; empty (with one problem line) when the
/// file is unreadable or its root is not a dictionary.
ValueMap readDictionaryFile(const std::string& nameOrPath);
/// The root array of `nameOrPath`; empty (with one problem line) when the file
/// is unreadable or its root is not an array.
ValueVector readArrayFile(const std::string& nameOrPath);
/// Parses property-list XML held in memory; `nameForLog` names it in the log.
Value parsePlistString(std::string_view xml, std::string_view nameForLog);

/// One property-list file as read by `loadPlistFile`.
struct PlistFile {
  Value root;        ///< null when the file could not be read
  std::string path;  ///< the resolved path; "" when the file was not found
};
/// For readers of formats built on property lists: reads `nameOrPath` and adds
/// any problem to `problems` instead of logging it, so that the caller's own
/// checks of the content join the same single log line.
PlistFile loadPlistFile(const std::string& nameOrPath, FileProblems& problems);
/// As `parsePlistString`, adding problems to `problems`.
Value parsePlist(std::string_view xml, FileProblems& problems);

// Writing.

/// The value as an XML property-list document. Null, which property lists
/// cannot hold, is written as an empty string; text that XML cannot hold
/// (control characters other than tab, newline and carriage return, bytes
/// that are not UTF-8) as U+FFFD, so the document is always well-formed.
std::string toPlistXml(const Value& value);
/// Writes `toPlistXml(value)` to the file at `path`, replacing it. Returns
/// false and logs one problem line when the file cannot be written.
bool writePlistFile(const std::string& path, const Value& value);

}  // namespace engine
