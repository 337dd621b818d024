#pragma once

#include <string>

// Rules of the host calls that every platform without the phone's host
// application answers the same way (the desktop, the browser).
namespace desktop {

/// The day within the leaderboard week for a C `tm_wday` (0 = Sunday): the week
/// starts on Monday, so Monday is 0 and Sunday 6.
int weekIndexFromWeekday(int tmWday);
/// The day of the week as a 1-based row number: Monday 1 … Sunday 7.
int weekDayFromWeekday(int tmWday);
/// Whether `url` is an http or https link with a host part and no control characters.
bool isWebLink(const std::string& url);

}  // namespace desktop
