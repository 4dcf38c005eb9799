// The date command's format language against a table of formats and dates, with the era changes.
#include "app/datetimeformat.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(DateTimeFormatTest, FormatsTheTable) {
    const TDateTimeParts morning{2004, 5, 6, 7, 8, 9, 10};  // a Thursday
    const TDateTimeParts evening{2004, 5, 6, 19, 8, 9, 10};
    const TDateTimeParts midnight{2004, 5, 6, 0, 5, 0, 0};
    struct Case {
        const char* format;
        TDateTimeParts at;
        const char* expected;
    };
    const Case cases[] = {
        {"hh:nn yy/mm/dd", morning, "07:08 04/05/06"},
        {"h:m:s yyyy/m/d", morning, "7:8:9 2004/5/6"},
        {"hh:mm", morning, "07:08"},  // m after an hour is the minute
        {"HH:NN YYYY/MM/DD", morning, "07:08 2004/05/06"},
        {"ddd dddd", morning, "木 木曜日"},
        {"ddddd|dddddd", morning, "2004/05/06|2004年5月6日"},
        {"mmm mmmm", morning, "5月 5月"},
        {"c", morning, "2004/05/06 7:08:09"},
        {"t tt", evening, "19:08 19:08:09"},
        {"z zzz ss", morning, "10 010 09"},
        {"yyyy年m月d日", morning, "2004年5月6日"},
        {"'hh' \"nn\" x", morning, "hh nn x"},
        {"h am/pm", evening, "7 pm"},
        {"h AM/PM", morning, "7 AM"},
        {"hh a/p", midnight, "12 a"},
        {"h:nn ampm", evening, "7:08 午後"},
        {"'am/pm' hh", evening, "am/pm 19"},  // a quoted marker is text
        // Eras and their years, across the changes.
        {"gge年", {1989, 1, 7}, "昭和64年"},
        {"gge年", {1989, 1, 8}, "平成1年"},
        {"gge年", {2019, 4, 30}, "平成31年"},
        {"gg ee", {2019, 5, 1}, "令和 01"},
        {"g e", {1926, 12, 24}, "大 15"},
        {"[gg]e", {1800, 1, 1}, "[]1800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.format, c.at), c.expected);
    }
}

TEST(DateTimeFormatTest, UnclosedQuoteAndEmptyFormat) {
    EXPECT_EQ(FormatDateTime("yy 'rest", {2004, 5, 6}), "04 rest");
    EXPECT_EQ(FormatDateTime("", {2004, 5, 6}), "");
}

}  // namespace
}  // namespace orvane
