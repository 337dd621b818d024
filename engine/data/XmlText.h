#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Why `text` cannot stand in an XML 1.0 document as it is, or "" when it can.
/// XML holds no control characters other than tab, line feed and carriage
/// return, not even as character references.
std::string xmlTextProblem(std::string_view text);

/// `text` with every control character that XML cannot hold shown as "\xNN",
/// for log lines.
std::string printable(std::string_view text);

}  // namespace engine
