#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Why `text` cannot stand in an XML 1.0 document as it is, or "" when it can:
/// it must be UTF-8, and XML holds no control characters other than tab, line
/// feed and carriage return (not even as character references), nor U+FFFE
/// and U+FFFF.
std::string xmlTextProblem(std::string_view text);

/// Appends `text` to `out`, escaped as XML character data, with every sequence
/// that is not UTF-8 and every character XML cannot hold replaced by U+FFFD.
void appendXmlText(std::string& out, std::string_view text);

/// `text` for a log line: bytes that are not UTF-8 and control characters
/// that XML cannot hold are shown as "\xNN".
std::string printable(std::string_view text);

}  // namespace engine
