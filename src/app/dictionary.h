// Dictionary conversion: reading "*.jis" dictionaries (Shift_JIS lines of "keys||replacement") and
// rewriting a text with their words, once only or word after word, through an index of the keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One key and what replaces it.
struct TJisyoWord {
    std::string Key;
    std::string Replacement;
    bool operator==(const TJisyoWord&) const = default;
};
using TJisyoWordList = std::vector<TJisyoWord>;

// The header of a dictionary: the text after "//" on lines 1, 2 and 3 (empty when that line does
// not start with "//").
struct TDictionaryHeader {
    std::string Title, Author, Comment;
};
TDictionaryHeader ReadDictionaryHeader(const std::vector<std::string>& Lines);

// A line is an entry when it is not empty, does not start with "//", "||" or "|", and holds no
// "|||". The keys are the part before the first "||", split at "|"; the replacement is everything
// after it (it may hold "|" itself). A line without "||" is one key that is deleted. "|" counts
// only as a character of its own, never as the second byte of a two-byte character (ポ is 83 7C).
bool IsDictionaryEntry(std::string_view Line);

// The words of every entry, sorted by key length, longest first; keys of one length keep the
// order of the file. Keys are used exactly as written.
TJisyoWordList LoadDictionaryWords(const std::vector<std::string>& Lines);

// Bytes split into lines at CR LF, CR or LF (a last line break makes no empty line).
std::vector<std::string> SplitLines(std::string_view Bytes);

// Thrown when a conversion would make a text larger than its limit (kMaxConvertedSize unless
// given); nothing is changed.
class EDictionaryTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr std::size_t kMaxConvertedSize = std::size_t(256) << 20;

// The keys of a word list sorted by their bytes, to find at a place of a text the words whose keys
// start there without trying every word.
class TDictionaryIndex {
public:
    explicit TDictionaryIndex(const TJisyoWordList& Words);

    // The first word in list order (the longest key) that matches Text at byte Pos, Pos being a
    // character start, and ends at a character boundary; -1 when none does.
    int LongestMatch(std::string_view Text, std::size_t Pos) const;
    // Appends to Found every word whose key's bytes stand at Pos (character boundaries are not
    // looked at: being found only says the word may have something to do).
    void FindMatches(std::string_view Text, std::size_t Pos, std::vector<std::int32_t>& Found) const;
    std::size_t MaxKeyLength() const noexcept { return FMaxKey; }

private:
    std::string_view Key(std::int32_t I) const noexcept { return FWords[std::size_t(I)].Key; }

    const TJisyoWordList& FWords;
    std::vector<std::int32_t> FSorted;  // word indices by key bytes, then by list order
    std::size_t FMaxKey = 0;
    // The range of FSorted whose keys begin with each byte (empty: no key does).
    std::uint32_t FFirstLo[256] = {}, FFirstHi[256] = {};
};

// Converts Text (lines with CR LF after each) with Words in list order.
// Once only: from the start, the first word whose key stands at the place replaces it and the scan
// goes on after it; where none does, one character is copied. Replaced text is never looked at
// again, and keys match only whole characters.
// Repeated: each word in turn replaces every occurrence of its key in the whole text (whole
// characters, left to right, going on after each replacement), so a later word works on what the
// earlier ones made. Each word makes one pass: a key that is its own replacement ends.
// Both go through the index; the result is that of trying the words in list order.
std::string ConvertText(std::string_view Text, const TJisyoWordList& Words, bool OnceOnly,
                        std::size_t MaxSize = kMaxConvertedSize);
// The same by trying every word at every place: slow, the reference the index must agree with.
std::string ConvertTextInListOrder(std::string_view Text, const TJisyoWordList& Words, bool OnceOnly,
                                   std::size_t MaxSize = kMaxConvertedSize);

// Converts the lines in place with the dictionary's lines; nothing happens when either is empty or
// the dictionary has no entries.
void ApplyDictionary(std::vector<std::string>& Lines, const std::vector<std::string>& DictionaryLines,
                     bool OnceOnly);

}  // namespace orvane
