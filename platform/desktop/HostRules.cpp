/*
 * Plain weekday arithmetic and a link check, with no state kept between calls.
 */
#include "platform/desktop/HostRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace desktop {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr std::array<std::string_view, 2> kWebSchemes = {"http://", "https://"};

bool startsWithIgnoringCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only the text is folded, so a prefix must be lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// Adding 6 instead of subtracting 1 keeps Sunday from going negative: 0 gives 6 % 7 = 6, Monday's
// 1 gives 7 % 7 = 0.
int weekIndexFromWeekday(int tmWday) { return ((tmWday % kDaysPerWeek) + kDaysPerWeek - 1) % kDaysPerWeek; }

int weekDayFromWeekday(int tmWday) { return weekIndexFromWeekday(tmWday) + 1; }

bool isWebLink(const std::string& url) {
  bool controlFree =
      std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
  if (!controlFree) return false;
  for (std::string_view scheme : kWebSchemes) {
    if (startsWithIgnoringCase(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '/';
  }
  return false;
}

}  // namespace desktop
