// The date and time formatter.
#include "app/datetimeformat.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

namespace orvane {
namespace {

// Indexed by DayOfWeek, 0 being Sunday; ddd uses the short names and dddd the long ones.
constexpr const char* kShortDays[] = {"日", "月", "火", "水", "木", "金", "土"};
constexpr const char* kLongDays[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};

// An era and the date on which it starts.
struct TEra {
    int Year, Month, Day;  // its first day
    const char* Short;
    const char* Long;
};
// Newest first.
constexpr TEra kEras[] = {
    {2019, 5, 1, "令", "令和"},   {1989, 1, 8, "平", "平成"}, {1926, 12, 25, "昭", "昭和"},
    {1912, 7, 30, "大", "大正"}, {1868, 1, 1, "明", "明治"},
};

// Returns the first era in the table whose start is not after the date: 1989-01-07 falls before
// 1989-01-08 and gets the era starting 1926. Dates before 1868-01-01 get nullptr.
const TEra* EraOf(const TDateTimeParts& T) {
    for (const TEra& e : kEras)
        if (T.Year > e.Year || (T.Year == e.Year && (T.Month > e.Month || (T.Month == e.Month && T.Day >= e.Day))))
            return &e;
    return nullptr;
}

// 0 = Sunday.
int DayOfWeek(int Y, int M, int D) {
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // A month outside 1..12 gives 0 instead of an index outside the table.
    if (M < 1 || M > 12) return 0;
    // January and February are counted in the year before. Example 2019-05-01: 2019 + 504 - 20 + 5
    // + 0 + 1 = 2509, and 2509 % 7 = 3, a Wednesday.
    if (M < 3) --Y;
    const int w = (Y + Y / 4 - Y / 100 + Y / 400 + kOffsets[M - 1] + D) % 7;
    // C++ % keeps the sign, so a negative result is moved into 0..6.
    return w < 0 ? w + 7 : w;
}

// Pads with zeros to at least Digits digits and never cuts: Number(-5, 2) is "-05", and
// Number(2025, 2) stays "2025".
std::string Number(int V, int Digits) {
    std::string s = std::to_string(V < 0 ? -V : V);
    if (int(s.size()) < Digits) s.insert(0, std::size_t(Digits) - s.size(), '0');
    return V < 0 ? "-" + s : s;
}

// Goes through unsigned char, since tolower on a negative char is undefined; UTF-8 bytes pass
// through unchanged.
char Lower(char C) { return char(std::tolower(static_cast<unsigned char>(C))); }

// Only S is lowered, so Prefix must be given in lower case.
bool StartsWithNoCase(std::string_view S, std::string_view Prefix) {
    if (S.size() < Prefix.size()) return false;
    for (std::size_t i = 0; i < Prefix.size(); ++i)
        if (Lower(S[i]) != Prefix[i]) return false;
    return true;
}

// Whether the format asks for the 12-hour clock (a marker outside quotes).
bool TwelveHour(std::string_view F) {
    // Quoted text is skipped; an unclosed quote ends the scan with false, matching Run, which
    // copies everything after it as literal text.
    for (std::size_t i = 0; i < F.size(); ++i) {
        if (F[i] == '"' || F[i] == '\'') {
            const std::size_t close = F.find(F[i], i + 1);
            if (close == std::string_view::npos) return false;
            i = close;
            continue;
        }
        const std::string_view rest = F.substr(i);
        if (StartsWithNoCase(rest, "am/pm") || StartsWithNoCase(rest, "a/p") || StartsWithNoCase(rest, "ampm"))
            return true;
    }
    return false;
}

class TFormatter {
public:
    TFormatter(const TDateTimeParts& T, bool Twelve) : FT(T), FTwelve(Twelve) {}

    void Run(std::string_view F) {
        std::size_t i = 0;
        while (i < F.size()) {
            const char c = F[i];
            // Text between quotes is copied as is; an unclosed quote copies the rest of the
            // format.
            if (c == '"' || c == '\'') {
                const std::size_t close = F.find(c, i + 1);
                const std::size_t end = close == std::string_view::npos ? F.size() : close;
                FOut += F.substr(i + 1, end - i - 1);
                i = end == F.size() ? end : end + 1;
                continue;
            }
            const std::string_view rest = F.substr(i);
            if (StartsWithNoCase(rest, "am/pm")) {
                // Only the first letter decides the case of the output: "Am/pm" gives AM or PM.
                const bool upper = rest[0] == 'A';
                FOut += FT.Hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
                i += 5;
                FAfterHour = false;
                continue;
            }
            if (StartsWithNoCase(rest, "a/p")) {
                const bool upper = rest[0] == 'A';
                FOut += FT.Hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
                i += 3;
                FAfterHour = false;
                continue;
            }
            // Checked after am/pm and a/p; gives the Japanese word for morning or afternoon.
            if (StartsWithNoCase(rest, "ampm")) {
                FOut += FT.Hour < 12 ? "午前" : "午後";
                i += 4;
                FAfterHour = false;
                continue;
            }
            const char l = Lower(c);
            // Counts how often the same letter repeats, ignoring case; Letter takes as many as it
            // can use and the rest start a new field, so seven d give the long date and then the
            // day in one digit.
            std::size_t run = 1;
            while (i + run < F.size() && Lower(F[i + run]) == l) ++run;
            const std::size_t used = Letter(l, run);
            if (used == 0) {
                FOut += c;  // not a letter of the language: copied (any UTF-8 byte too)
                i += 1;
            } else {
                i += used;
            }
        }
    }

    std::string Take() { return std::move(FOut); }

private:
    // Formats the letter L repeated Run times; how many letters it used, 0 when L is none.
    std::size_t Letter(char L, std::size_t Run) {
        const TDateTimeParts& t = FT;
        // Every field clears "after an hour" except the default case, which restores it; so in
        // "h:mm" the colon keeps it and mm means minutes, while in "hh dd mm" the dd clears it and
        // mm is the month.
        const bool afterHour = FAfterHour;
        FAfterHour = false;
        switch (L) {
        case 'd': {
            // d and dd give the day, ddd and dddd the weekday, ddddd the short date, and six or
            // more the long date.
            const std::size_t n = std::min<std::size_t>(Run, 6);
            if (n <= 2) FOut += Number(t.Day, int(n));
            else if (n == 3) FOut += kShortDays[DayOfWeek(t.Year, t.Month, t.Day)];
            else if (n == 4) FOut += kLongDays[DayOfWeek(t.Year, t.Month, t.Day)];
            else if (n == 5) ShortDate();
            else LongDate();
            return n;
        }
        case 'm': {
            const std::size_t n = std::min<std::size_t>(Run, 4);
            if (n <= 2 && afterHour) FOut += Number(t.Minute, int(n));
            else if (n <= 2) FOut += Number(t.Month, int(n));
            else FOut += std::to_string(t.Month) + "月";
            return n;
        }
        case 'y': {
            const std::size_t n = std::min<std::size_t>(Run, 4);
            // One or two y give the last two digits of the year, three or four the full year
            // padded to four.
            FOut += n <= 2 ? Number(t.Year % 100, 2) : Number(t.Year, 4);
            return n;
        }
        case 'g': {
            const std::size_t n = std::min<std::size_t>(Run, 2);
            // Before 1868, g writes nothing.
            if (const TEra* e = EraOf(t)) FOut += n == 1 ? e->Short : e->Long;
            return n;
        }
        case 'e': {
            const std::size_t n = std::min<std::size_t>(Run, 2);
            const TEra* e = EraOf(t);
            // Years count from 1 within each era, so 2019-05-01 is year 1; without an era, the
            // plain year is written.
            FOut += Number(e ? t.Year - e->Year + 1 : t.Year, int(n));
            return n;
        }
        case 'h': {
            const std::size_t n = std::min<std::size_t>(Run, 2);
            FOut += Number(Hour(), int(n));
            // A following m or mm now formats minutes.
            FAfterHour = true;
            return n;
        }
        case 'n': {
            const std::size_t n = std::min<std::size_t>(Run, 2);
            FOut += Number(t.Minute, int(n));
            return n;
        }
        case 's': {
            const std::size_t n = std::min<std::size_t>(Run, 2);
            FOut += Number(t.Second, int(n));
            return n;
        }
        case 'z': {
            // Three or more z give milliseconds padded to three digits; otherwise they are written
            // unpadded.
            const std::size_t n = Run >= 3 ? 3 : 1;
            FOut += Number(t.Millisecond, int(n));
            return n;
        }
        case 't': {
            const std::size_t n = std::min<std::size_t>(Run, 2);
            if (n == 1) ShortTime();
            else LongTime();
            return n;
        }
        // c consumes one letter, whatever the run.
        case 'c':
            ShortDate();
            FOut += ' ';
            LongTime();
            return 1;
        default:
            FAfterHour = afterHour;  // separators and other characters keep "after an hour"
            return 0;
        }
    }

    int Hour() const {
        // On the 12-hour clock, 0 becomes 12 and 13 becomes 1.
        if (!FTwelve) return FT.Hour;
        const int h = FT.Hour % 12;
        return h == 0 ? 12 : h;
    }
    void ShortDate() { FOut += Number(FT.Year, 4) + "/" + Number(FT.Month, 2) + "/" + Number(FT.Day, 2); }
    void LongDate() {
        FOut += Number(FT.Year, 4) + "年" + std::to_string(FT.Month) + "月" + std::to_string(FT.Day) + "日";
    }
    // The hour is never padded in t and tt.
    void ShortTime() { FOut += std::to_string(Hour()) + ":" + Number(FT.Minute, 2); }
    void LongTime() { FOut += std::to_string(Hour()) + ":" + Number(FT.Minute, 2) + ":" + Number(FT.Second, 2); }

    const TDateTimeParts& FT;
    bool FTwelve;
    bool FAfterHour = false;
    std::string FOut;
};

}  // namespace

TDateTimeParts LocalDateTimeNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    // POSIX localtime_r fills tm for the local time zone.
    localtime_r(&secs, &tm);
    TDateTimeParts t;
    t.Year = tm.tm_year + 1900;
    t.Month = tm.tm_mon + 1;
    t.Day = tm.tm_mday;
    t.Hour = tm.tm_hour;
    t.Minute = tm.tm_min;
    // tm_sec may be 60 during a leap second; it is held at 59.
    t.Second = std::min(tm.tm_sec, 59);
    // Taken from the same clock reading as secs.
    t.Millisecond =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

std::string FormatDateTime(std::string_view Format, const TDateTimeParts& T) {
    // The whole format is scanned for an am/pm marker first, since h may come before it, as in
    // "h:nn am/pm".
    TFormatter f(T, TwelveHour(Format));
    f.Run(Format);
    return f.Take();
}

}  // namespace orvane
