// The date and time format language of the date command: "hh:nn yy/mm/dd", day and month names,
// Japanese era names and years, 12-hour markers, quoted text. Names and separators are the
// Japanese ones whatever the system's locale.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

struct TDateTimeParts {
    int Year = 2000, Month = 1, Day = 1;  // Month 1..12, Day 1..31
    int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// The local time now.
TDateTimeParts LocalDateTimeNow();

// Format (UTF-8) applied to T, as UTF-8. Letters in either case:
//   d dd (day), ddd dddd (day name: 月, 月曜日), ddddd dddddd (short and long date),
//   m mm (month; minutes right after an hour), mmm mmmm (month name), yy yyyy (year),
//   g gg (era: 平, 平成), e ee (year of the era), h hh (hour), n nn (minute), s ss (second),
//   z zzz (milliseconds), t tt (short and long time), c (short date and long time),
//   am/pm a/p ampm (12-hour clock and its marker); "…" and '…' copied without the quotes; any
//   other character copied. One letter gives a number without a leading zero, two with one.
std::string FormatDateTime(std::string_view Format, const TDateTimeParts& T);

}  // namespace orvane
