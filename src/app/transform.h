// The text transformations of the editing commands: pure functions over Shift_JIS bytes. Two-byte
// characters are stepped over whole (a lone lead byte at the end is a character of its own), and
// characters the document keeps outside code page 932 through its TCharMap count as themselves.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class TCharMap;

// The lines of Text, split at CR LF, CR or LF; a final line break gives no empty last line.
std::vector<std::string_view> SplitLines(std::string_view Text);
// Each line followed by CR LF, the last one included.
std::string JoinLines(std::span<const std::string_view> Lines);

// One-byte letters only; two-byte characters keep both bytes (the trail byte of ハ is an "n").
std::string AsciiUpperCase(std::string_view Text);
std::string AsciiLowerCase(std::string_view Text);
// Every letter that has a case, one character at a time: half-width and full-width Latin, Greek,
// Cyrillic, Roman numerals, and the characters Map keeps (é becomes É, kept through Map). A
// character that does not change keeps its bytes, so code page 932's duplicate codes stay as they
// were; a changed character that neither the code page nor Map can hold stays as it was.
std::string LocaleUpperCase(std::string_view Text, TCharMap* Map);
std::string LocaleLowerCase(std::string_view Text, TCharMap* Map);

// Every line break (CR LF, CR or LF) removed: the lines joined.
std::string DeleteLineBreaks(std::string_view Text);

// The whole-document trims: bytes up to 0x20 (blanks and control characters; not the full-width
// space) removed at the end, the start or both ends of every line, a blank that is the second
// byte of a two-byte character excepted. The lines are joined with CR LF after each.
enum class TTrimSide { Right, Left, Both };
std::string TrimLines(std::string_view Text, TTrimSide Side);

// The lines of Text, each after Mark, joined: the result always ends with a line break.
std::string QuoteLines(std::string_view Text, std::string_view Mark);

// Whole lines (as a selection of whole lines gives them: no line break after the last, so text
// ending with a line break ends with an empty line). Every line break is kept as it was.
// "#" before every line.
std::string PerlCommentOut(std::string_view Lines);
// The first "#" of every line that starts with one removed.
std::string PerlUncomment(std::string_view Lines);

// The order a sort puts lines in: given each line as UTF-16, a permutation of their indexes
// (stable: equal lines keep their order).
using TLineOrder = std::function<std::vector<std::size_t>(std::span<const std::u16string> Lines)>;
// Whole lines (as for PerlCommentOut) in the order Order gives, joined with CR LF between them;
// there are as many line breaks as before.
std::string SortLines(std::string_view Lines, const TCharMap* Map, const TLineOrder& Order);
// The order of UTF-16 code units, stable (what a sort falls back to without a collator).
std::vector<std::size_t> CodeUnitOrder(std::span<const std::u16string> Lines);
// Text as UTF-16: each code's character, or the one Map keeps for it.
std::u16string SjisToUtf16(std::string_view Text, const TCharMap* Map);

// The repeated insert: Text Count times; with Break::AtEnd one CR LF after the last, with
// Break::EachOne a CR LF after every one.
enum class TRepeatBreak { None, AtEnd, EachOne };
std::string RepeatText(std::string_view Text, int Count, TRepeatBreak Break);

// Every occurrence of Needle (matched character by character, so never inside a two-byte
// character) replaced by a line break (CR), preceded by one, or followed by one.
enum class TBreakAt { Replace, Before, After };
std::string BreakAtString(std::string_view Text, std::string_view Needle, TBreakAt Where);

// The character count: line breaks of any kind counted once each.
struct TCharCount {
    std::size_t Spaces = 0;           // 0x20
    std::size_t Tabs = 0;
    std::size_t LineBreaks = 0;
    std::size_t OtherHalfWidth = 0;   // other one-byte characters, and narrow kept characters
    std::size_t FullWidthSpaces = 0;  // 0x81 0x40
    std::size_t OtherFullWidth = 0;   // other two-byte characters, and wide kept characters
    std::size_t Total() const noexcept {
        return Spaces + Tabs + LineBreaks + OtherHalfWidth + FullWidthSpaces + OtherFullWidth;
    }
    bool operator==(const TCharCount&) const = default;
};
TCharCount CountChars(std::string_view Text, const TCharMap* Map);
// The text of the count's box (UTF-8, "\r" between its lines).
std::string CountMessage(const TCharCount& Count);

}  // namespace orvane
