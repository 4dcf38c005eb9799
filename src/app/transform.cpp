// The text transformations of the editing commands.
#include "app/transform.h"

#include "base/dbcs.h"
#include "files/charmap.h"
#include "files/cp932.h"

#include <algorithm>
#include <numeric>

namespace orvane {
namespace {

// The break that TrimLines, QuoteLines, JoinLines, SortLines and RepeatText write, whatever break
// the input had.
constexpr std::string_view kCrLf = "\r\n";

// Length of the line break at Text[i] (CR LF 2, a lone CR or LF 1), 0 when there is none.
std::size_t BreakLength(std::string_view Text, std::size_t i) noexcept {
    if (i >= Text.size()) return 0;
    if (Text[i] == '\n') return 1;
    if (Text[i] != '\r') return 0;
    // A CR at the last byte counts as a lone CR, so "a\r" gives 1 at index 1.
    return i + 1 < Text.size() && Text[i + 1] == '\n' ? 2 : 1;
}

// The index of the next CR or LF at or after From, or Text.size().
std::size_t NextBreak(std::string_view Text, std::size_t From) noexcept {
    const char* p = Text.data();
    const std::size_t n = Text.size();
    for (std::size_t i = From; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n') return i;
    return n;
}

// Calls Fn(line, lineBreak) for each piece of Text between line breaks, the last one (after the
// last break, maybe empty) included; lineBreak is empty for it.
template <class Fn>
void ForEachPiece(std::string_view Text, Fn&& Each) {
    // "a\r\nb" gives ("a", "\r\n") then ("b", ""), and "a\n" gives ("a", "\n") then ("", "").
    // Empty Text gives one call with two empty views. Breaks are passed on as they were, not made
    // CR LF.
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = NextBreak(Text, from);
        if (at == Text.size()) {
            Each(Text.substr(from), std::string_view());
            return;
        }
        const std::size_t len = BreakLength(Text, at);
        Each(Text.substr(from, at - from), Text.substr(at, len));
        // Stepping past the whole break keeps CR LF from being read as two breaks with an empty
        // piece between them.
        from = at + len;
    }
}

// ---- characters and their case

// The character of a code page 932 code (one byte 0x00-0xFF, two bytes lead << 8 | trail), the
// one Map keeps for a user-area code first; 0 for none.
char32_t CharOfCode(std::uint16_t Code, const TCharMap* Map) {
    // ASCII codes are their own characters, so Map is never asked about them.
    if (Code < 0x80) return Code;
    // Map is asked before the code page's table, so a code it keeps wins over the table's entry.
    if (Map)
        if (const char32_t kept = Map->CharOf(Code)) return kept;
    const std::uint16_t c = Cp932().Decode[Code];
    // The table's kNoChar becomes 0, the value ConvertCase and SjisToUtf16 read as no character.
    return c == kNoChar ? 0 : c;
}

// The Shift_JIS bytes of C: the code page's code, else the code Map keeps it under; empty when
// neither can hold it.
std::string BytesOfChar(char32_t C, TCharMap* Map) {
    std::uint16_t code = kNoCode;
    if (C < 0x80) code = std::uint16_t(C);
    else if (C <= 0xFFFF) code = Cp932().Encode[C];
    if (code == kNoCode && Map) {
        code = Map->CodeFor(C);
        // Map's 0 means it keeps no code for C.
        if (code == 0) code = kNoCode;
    }
    if (code == kNoCode) return {};
    // Codes up to 0xFF are one byte; above that, the lead byte comes first, so 0x8140 gives 0x81
    // then 0x40.
    if (code <= 0xFF) return std::string(1, char(code));
    return {char(code >> 8), char(code & 0xFF)};
}

// The upper-case partner of C among the scripts the code page and a document's kept characters
// use; C itself when there is none.
char32_t UpperOf(char32_t C) noexcept {
    // Each rule maps a lower-case code to its partner by a fixed offset or by parity: 'a' (0x61)
    // minus 32 gives 'A' (0x41).
    if (C >= 'a' && C <= 'z') return C - 32;
    if (C < 0x80) return C;
    // 0xF7 is skipped inside this run, and 0xFF's partner lies outside it, at 0x178.
    if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return C - 32;
    if (C == 0xFF) return 0x178;
    // In these runs the pairs sit side by side with the upper case at even codes: 0x101 gives
    // 0x100, and 0x100 stays.
    if ((C >= 0x100 && C <= 0x12F) || (C >= 0x132 && C <= 0x137) || (C >= 0x14A && C <= 0x177))
        return (C & 1) ? C - 1 : C;
    // Here the upper case is at odd codes: 0x13A gives 0x139.
    if ((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E)) return (C & 1) ? C : C - 1;
    if (C >= 0x3B1 && C <= 0x3C9 && C != 0x3C2) return C - 32;
    if (C == 0x3C2) return 0x3A3;  // final sigma
    if (C >= 0x430 && C <= 0x44F) return C - 32;
    if (C >= 0x450 && C <= 0x45F) return C - 80;
    if (C >= 0x2170 && C <= 0x217F) return C - 16;  // small Roman numerals
    if (C >= 0x24D0 && C <= 0x24E9) return C - 26;  // circled letters
    if (C >= 0xFF41 && C <= 0xFF5A) return C - 32;  // full-width
    return C;
}

// The inverse of UpperOf, rule for rule: 0x100 gives 0x101, 0x139 gives 0x13A, and 0x400 plus 80
// gives 0x450.
char32_t LowerOf(char32_t C) noexcept {
    if (C >= 'A' && C <= 'Z') return C + 32;
    if (C < 0x80) return C;
    if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return C + 32;
    if (C == 0x178) return 0xFF;
    if ((C >= 0x100 && C <= 0x12F) || (C >= 0x132 && C <= 0x137) || (C >= 0x14A && C <= 0x177))
        return (C & 1) ? C : C + 1;
    if ((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E)) return (C & 1) ? C + 1 : C;
    if (C >= 0x391 && C <= 0x3A9 && C != 0x3A2) return C + 32;
    if (C >= 0x410 && C <= 0x42F) return C + 32;
    if (C >= 0x400 && C <= 0x40F) return C + 80;
    if (C >= 0x2160 && C <= 0x216F) return C + 16;
    if (C >= 0x24B6 && C <= 0x24CF) return C + 26;
    if (C >= 0xFF21 && C <= 0xFF3A) return C + 32;
    return C;
}

// Each character is decoded (Map first), converted and encoded again. When it did not change, or
// its new form has no bytes in the code page or Map, the original bytes are copied, so no
// character is lost.
std::string ConvertCase(std::string_view Text, TCharMap* Map, char32_t (*Convert)(char32_t) noexcept) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t len = CharLenAt(Text, i);
        const auto b0 = static_cast<unsigned char>(Text[i]);
        // Two-byte codes take the form lead << 8 | trail, the form CharOfCode and Map use.
        const std::uint16_t code = len == 2 ? std::uint16_t((b0 << 8) | static_cast<unsigned char>(Text[i + 1])) : b0;
        const char32_t c = len == 1 && b0 >= 0x80 ? 0 : CharOfCode(code, Map);  // no case among one-byte kana
        const char32_t converted = c ? Convert(c) : c;
        std::string bytes;
        if (converted != c) bytes = BytesOfChar(converted, Map);
        if (bytes.empty())
            out.append(Text.substr(i, len));
        else
            out += bytes;
        i += len;
    }
    return out;
}

// Only one-byte characters are changed. A trail byte inside From..To stays as it is, since
// changing it would turn the two-byte character into another.
std::string AsciiCase(std::string_view Text, char From, char To, int Shift) {
    std::string out(Text);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = CharLenAt(out, i);
        if (len == 1 && out[i] >= From && out[i] <= To) out[i] = char(out[i] + Shift);
        i += len;
    }
    return out;
}

// Appends the UTF-16 form of C.
void AppendUtf16(std::u16string& Out, char32_t C) {
    // 0x1F600 becomes 0xF600 after the subtraction, then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200
    // = 0xDE00.
    if (C < 0x10000) {
        Out += char16_t(C);
        return;
    }
    C -= 0x10000;
    Out += char16_t(0xD800 + (C >> 10));
    Out += char16_t(0xDC00 + (C & 0x3FF));
}

// Whether a character kept outside the code page is drawn in a full-width cell.
bool IsWide(char32_t C) noexcept {
    return C >= 0x1100 && !(C >= 0xFF61 && C <= 0xFFDC) && !(C >= 0xFFE8 && C <= 0xFFEE);
}

}  // namespace

// Unlike ForEachPiece, no piece follows the last break. "a\r\nb" gives "a" and "b", "a\r\n" gives
// only "a", and empty Text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view Text) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    while (from < Text.size()) {
        const std::size_t at = NextBreak(Text, from);
        lines.push_back(Text.substr(from, at - from));
        from = at + BreakLength(Text, at);
    }
    return lines;
}

// Each line, the last too, is followed by CR LF; the reserve counts those two bytes per line.
std::string JoinLines(std::span<const std::string_view> Lines) {
    std::size_t size = 0;
    for (std::string_view l : Lines) size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (std::string_view l : Lines) {
        out += l;
        out += kCrLf;
    }
    return out;
}

// ASCII letters only; two-byte characters are left untouched.
std::string AsciiUpperCase(std::string_view Text) { return AsciiCase(Text, 'a', 'z', -32); }
std::string AsciiLowerCase(std::string_view Text) { return AsciiCase(Text, 'A', 'Z', 32); }
// Letters of every range UpperOf and LowerOf know, written back through the code page or Map.
std::string LocaleUpperCase(std::string_view Text, TCharMap* Map) { return ConvertCase(Text, Map, UpperOf); }
std::string LocaleLowerCase(std::string_view Text, TCharMap* Map) { return ConvertCase(Text, Map, LowerOf); }

// Every CR and LF is dropped: "a\r\nb\nc" becomes "abc".
std::string DeleteLineBreaks(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    ForEachPiece(Text, [&](std::string_view Line, std::string_view) { out += Line; });
    return out;
}

// Each line comes out with CR LF, the last one too, and an empty tail after the last break adds
// nothing. Side Left trims only the start, Right only the end, and any other value both.
std::string TrimLines(std::string_view Text, TTrimSide Side) {
    std::string out;
    out.reserve(Text.size() + 2);
    std::size_t from = 0;
    while (from < Text.size()) {
        const std::size_t at = NextBreak(Text, from);
        std::string_view line = Text.substr(from, at - from);
        from = at + BreakLength(Text, at);
        if (Side != TTrimSide::Right) {
            // Bytes up to 0x20 never lead a two-byte character: each is a character of its own.
            std::size_t k = 0;
            while (k < line.size() && static_cast<unsigned char>(line[k]) <= 0x20) ++k;
            line.remove_prefix(k);
        }
        if (Side != TTrimSide::Left) {
            std::size_t k = line.size();
            while (k > 0 && static_cast<unsigned char>(line[k - 1]) <= 0x20) --k;
            // The first byte of the run may be the second byte of a two-byte character.
            if (k < line.size() && CharStartOf(line, k) != k) ++k;
            line = line.substr(0, k);
        }
        out += line;
        out += kCrLf;
    }
    return out;
}

// Lines come from SplitLines, so each gets Mark and CR LF, empty text gives an empty result, and a
// final break adds no bare Mark line.
std::string QuoteLines(std::string_view Text, std::string_view Mark) {
    std::string out;
    for (std::string_view line : SplitLines(Text)) {
        out += Mark;
        out += line;
        out += kCrLf;
    }
    return out;
}

// Every piece gets '#' and keeps its own break, the piece after a final break too: "a\nb" becomes
// "#a\n#b".
std::string PerlCommentOut(std::string_view Lines) {
    std::string out;
    out.reserve(Lines.size() + Lines.size() / 8 + 1);
    ForEachPiece(Lines, [&](std::string_view Line, std::string_view Break) {
        out += '#';
        out += Line;
        out += Break;
    });
    return out;
}

// Only one leading '#' is taken per line, so "##a" becomes "#a"; breaks are kept as they were.
std::string PerlUncomment(std::string_view Lines) {
    std::string out;
    out.reserve(Lines.size());
    ForEachPiece(Lines, [&](std::string_view Line, std::string_view Break) {
        if (!Line.empty() && Line.front() == '#') Line.remove_prefix(1);
        out += Line;
        out += Break;
    });
    return out;
}

// Codes with no character become U+FFFD. One-byte codes of 0x80 or above go through CharOfCode
// too, so Map or the table decides them.
std::u16string SjisToUtf16(std::string_view Text, const TCharMap* Map) {
    std::u16string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t len = CharLenAt(Text, i);
        const auto b0 = static_cast<unsigned char>(Text[i]);
        if (len == 1 && b0 < 0x80) {
            out += char16_t(b0);
        } else {
            const std::uint16_t code =
                len == 2 ? std::uint16_t((b0 << 8) | static_cast<unsigned char>(Text[i + 1])) : b0;
            const char32_t c = CharOfCode(code, Map);
            AppendUtf16(out, c ? c : U'\uFFFD');
        }
        i += len;
    }
    return out;
}

// The sort is stable, so equal lines keep their order; lines are compared by UTF-16 code units,
// with no locale.
std::vector<std::size_t> CodeUnitOrder(std::span<const std::u16string> Lines) {
    std::vector<std::size_t> order(Lines.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return Lines[a] < Lines[b]; });
    return order;
}

// The piece after the last break is sorted too, even when empty, and lines are joined with CR LF
// with none after the last. "b\r\na" gives "a\r\nb", and "b\r\na\r\n" gives "\r\na\r\nb".
std::string SortLines(std::string_view Lines, const TCharMap* Map, const TLineOrder& Order) {
    std::vector<std::string_view> lines;
    ForEachPiece(Lines, [&](std::string_view Line, std::string_view) { lines.push_back(Line); });
    std::vector<std::u16string> keys;
    keys.reserve(lines.size());
    for (std::string_view l : lines) keys.push_back(SjisToUtf16(l, Map));
    std::vector<std::size_t> order = Order ? Order(keys) : CodeUnitOrder(keys);
    // The keys serve only to choose the order; freeing them here keeps them out of memory while
    // the result is built.
    keys.clear();
    keys.shrink_to_fit();
    // A faulty order must not lose or repeat a line.
    std::vector<bool> seen(lines.size());
    // Order must hold each of 0..n-1 once. For three lines {0, 0, 2} repeats 0 and {0, 1} is
    // short, so either keeps the lines in their own order.
    bool valid = order.size() == lines.size();
    for (std::size_t i = 0; valid && i < order.size(); ++i) {
        valid = order[i] < lines.size() && !seen[order[i]];
        if (valid) seen[order[i]] = true;
    }
    if (!valid) {
        order.resize(lines.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
    }
    std::string out;
    // One byte per line over the input's size covers a CR LF that replaces a lone CR or LF.
    out.reserve(Lines.size() + lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0) out += kCrLf;
        out += lines[order[i]];
    }
    return out;
}

// "ab" with Count 3 gives "ababab", with CR LF after each copy for EachOne, once at the end for
// AtEnd, and none for any other value. A Count of 0 or less gives an empty result.
std::string RepeatText(std::string_view Text, int Count, TRepeatBreak Break) {
    std::string out;
    if (Count <= 0) return out;
    out.reserve((Text.size() + 2) * std::size_t(Count));
    for (int i = 0; i < Count; ++i) {
        out += Text;
        if (Break == TRepeatBreak::EachOne) out += kCrLf;
    }
    if (Break == TRepeatBreak::AtEnd) out += kCrLf;
    return out;
}

// Breaks added here are a lone CR: Before puts one ahead of each match, After behind it, and
// Replace in its place. An empty Needle would match everywhere, so Text is returned as it is.
std::string BreakAtString(std::string_view Text, std::string_view Needle, TBreakAt Where) {
    if (Needle.empty()) return std::string(Text);
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        // i is always at a character start, since every step here advances by whole characters.
        if (Text.substr(i, Needle.size()) == Needle) {
            // The match must end at a character boundary of the text, too.
            std::size_t end = i;
            while (end < i + Needle.size()) end += CharLenAt(Text, end);
            // A one-byte Needle equal to a lead byte matches at i, but end then passes i + 1, so
            // the two-byte character is copied whole.
            if (end == i + Needle.size()) {
                if (Where == TBreakAt::Before) out += '\r';
                if (Where != TBreakAt::Replace) out += Needle;
                if (Where != TBreakAt::Before) out += '\r';
                i = end;
                continue;
            }
        }
        const std::size_t len = CharLenAt(Text, i);
        out.append(Text.substr(i, len));
        i += len;
    }
    return out;
}

// CR LF counts as one break. A one-byte character counts as a space, a tab or other half-width. A
// two-byte one counts as full-width unless Map keeps a character there that IsWide calls narrow.
TCharCount CountChars(std::string_view Text, const TCharMap* Map) {
    TCharCount n;
    for (std::size_t i = 0; i < Text.size();) {
        if (const std::size_t br = BreakLength(Text, i)) {
            ++n.LineBreaks;
            i += br;
            continue;
        }
        const std::size_t len = CharLenAt(Text, i);
        if (len == 1) {
            if (Text[i] == ' ')
                ++n.Spaces;
            else if (Text[i] == '\t')
                ++n.Tabs;
            else
                ++n.OtherHalfWidth;
        } else if (IsFullWidthSpaceAt(Text, i)) {
            ++n.FullWidthSpaces;
        } else {
            const auto code = std::uint16_t((static_cast<unsigned char>(Text[i]) << 8) | static_cast<unsigned char>(Text[i + 1]));
            // Without Map, every two-byte character other than the full-width space counts as
            // full-width.
            const char32_t kept = Map ? Map->CharOf(code) : 0;
            if (kept && !IsWide(kept))
                ++n.OtherHalfWidth;
            else
                ++n.OtherFullWidth;
        }
        i += len;
    }
    return n;
}

// Lines of the message are separated by lone CRs, with an empty line between the groups.
std::string CountMessage(const TCharCount& C) {
    auto n = [](std::size_t v) { return std::to_string(v); };
    return "総文字数: " + n(C.Total()) + "\r\r半角スペース: " + n(C.Spaces) + "\rタブ: " + n(C.Tabs) + "\r改行: " +
           n(C.LineBreaks) + "\rその他の半角文字: " + n(C.OtherHalfWidth) + "\r\r全角スペース: " + n(C.FullWidthSpaces) +
           "\r全角文字: " + n(C.OtherFullWidth);
}

}  // namespace orvane
