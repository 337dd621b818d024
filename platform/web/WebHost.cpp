/*
 * Answers the game's host calls by comparing method names; class paths and signatures are ignored.
 * An empty optional or false tells the caller that the name is not handled here, while true means
 * only that it was recognised.
 */
#include "platform/web/WebHost.h"

#include "engine/base/Log.h"
#include "platform/desktop/HostRules.h"
#include "platform/web/WebBridge.h"

#include <algorithm>

namespace web {
namespace {

constexpr int kLastSecond = 59;  // a leap second still reads as the minute's last
constexpr const char* kInstanceGetter = "getInstance";

}  // namespace

std::optional<int> WebHost::callStaticIntMethod(const std::string&, const std::string& method, const std::string&) {
  int second = 0, minute = 0, hour = 0, weekday = 0;
  // Each call reads the clock anew, so an hour and a minute fetched by two calls can fall on
  // either side of a change of hour.
  sdWebLocalTime(&second, &minute, &hour, &weekday);
  if (method == "getCurrentWeek") return desktop::weekIndexFromWeekday(weekday);
  if (method == "getWeekDay") return desktop::weekDayFromWeekday(weekday);
  if (method == "getCurrentHour") return hour;
  if (method == "getCurrentMinute") return minute;
  if (method == "getCurrentSecond") return std::min(second, kLastSecond);
  return std::nullopt;
}

bool WebHost::callStaticVoidMethod(const std::string&, const std::string& method, const std::string&,
                                   const std::string& text) {
  if (method == "share") {
    sdWebShare(text.c_str());
    return true;
  }
  if (method == "openUrl") {
    // Only http and https links open: anything else (javascript:, data:) could run in our page.
    if (!desktop::isWebLink(text)) {
      // A refused link still counts as handled, so the return value does not tell it from an
      // opened one; the log does.
      engine::logProblem("host: openUrl refused, not an http or https link");
      return true;
    }
    engine::log("host: openUrl: " + text);
    sdWebOpenLink(text.c_str());
    return true;
  }
  return false;
}

bool WebHost::callInstanceVoidMethod(const std::string&, const std::string& getter, const std::string&,
                                     const std::string& method, const std::string&) {
  // The getter is checked before the method, so showAD through another getter returns false and
  // logs nothing.
  if (getter != kInstanceGetter) return false;
  if (method == "loadAD" || method == "showAD") {
    engine::log("host: " + method + " (no advertisements in the browser)");
    return true;
  }
  return false;
}

}  // namespace web
