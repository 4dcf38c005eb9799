// Dictionary parsing and the two conversions, indexed and in plain list order.
#include "app/dictionary.h"

#include "base/dbcs.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>

namespace orvane {
namespace {

bool StartsWith(std::string_view S, std::string_view P) { return S.substr(0, P.size()) == P; }

// The first place at or after From, at a character start, where Needle stands; npos when none.
// "|" is also the second byte of some two-byte characters (ポ is 83 7C), which must not count.
std::size_t FindAtChar(std::string_view S, std::string_view Needle, std::size_t From = 0) {
    for (std::size_t i = From; i < S.size(); i += CharLenAt(S, i))
        if (S.compare(i, Needle.size(), Needle) == 0) return i;
    return std::string_view::npos;
}

// True when Key stands at byte Pos of Text (a character start) and ends at a character boundary.
bool MatchesWholeChars(std::string_view Text, std::size_t Pos, std::string_view Key) {
    if (Key.empty() || Text.size() - Pos < Key.size() || Text.compare(Pos, Key.size(), Key) != 0) return false;
    std::size_t b = Pos;
    while (b < Pos + Key.size()) b += CharLenAt(Text, b);
    return b == Pos + Key.size();
}

void Append(std::string& Out, std::string_view S, std::size_t Max) {
    if (Out.size() + S.size() > Max)
        throw EDictionaryTooLarge("変換した結果が大きくなりすぎるため、変換を中止しました。");
    Out.append(S);
}

// Every occurrence of Word's key at whole characters replaced, left to right, going on after each
// replacement. Inserted gets (place, length) of each replacement in the result; false: none.
bool ReplaceAll(std::string& Text, const TJisyoWord& Word, std::size_t Max,
                std::vector<std::pair<std::size_t, std::size_t>>* Inserted) {
    const std::string_view key = Word.Key;
    if (key.empty()) return false;
    std::size_t pos = Text.find(key);
    if (pos == std::string::npos) return false;
    std::string out;
    std::size_t from = 0;  // copied up to here
    std::size_t b = 0;     // a character start at or before the place looked at
    bool any = false;
    while (pos != std::string::npos) {
        while (b < pos) b += CharLenAt(Text, b);
        if (b == pos && MatchesWholeChars(Text, pos, key)) {
            Append(out, std::string_view(Text).substr(from, pos - from), Max);
            if (Inserted) Inserted->emplace_back(out.size(), Word.Replacement.size());
            Append(out, Word.Replacement, Max);
            from = b = pos + key.size();
            any = true;
            pos = Text.find(key, from);
        } else {
            pos = Text.find(key, pos + 1);
        }
    }
    if (!any) return false;
    Append(out, std::string_view(Text).substr(from), Max);
    Text = std::move(out);
    return true;
}

}  // namespace

TDictionaryHeader ReadDictionaryHeader(const std::vector<std::string>& Lines) {
    TDictionaryHeader h;
    std::string* fields[] = {&h.Title, &h.Author, &h.Comment};
    for (std::size_t i = 0; i < 3 && i < Lines.size(); ++i)
        if (StartsWith(Lines[i], "//")) *fields[i] = Lines[i].substr(2);
    return h;
}

bool IsDictionaryEntry(std::string_view Line) {
    return !Line.empty() && !StartsWith(Line, "//") && !StartsWith(Line, "|") &&
           FindAtChar(Line, "|||") == std::string_view::npos;
}

TJisyoWordList LoadDictionaryWords(const std::vector<std::string>& Lines) {
    TJisyoWordList words;
    for (const std::string& line : Lines) {
        if (!IsDictionaryEntry(line)) continue;
        const std::size_t bar = FindAtChar(line, "||");
        if (bar == std::string::npos) {
            words.push_back({line, std::string()});
            continue;
        }
        const std::string_view keys = std::string_view(line).substr(0, bar);
        const std::string replacement = line.substr(bar + 2);
        for (std::size_t start = 0;;) {
            const std::size_t end = std::min(FindAtChar(keys, "|", start), keys.size());
            // No key is empty in an entry (that would need "|||" or a leading "|"); kept safe anyway.
            if (end > start) words.push_back({std::string(keys.substr(start, end - start)), replacement});
            if (end == keys.size()) break;
            start = end + 1;
        }
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const TJisyoWord& A, const TJisyoWord& B) { return A.Key.size() > B.Key.size(); });
    return words;
}

std::vector<std::string> SplitLines(std::string_view Bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < Bytes.size(); ++i) {
        if (Bytes[i] != '\r' && Bytes[i] != '\n') continue;
        lines.emplace_back(Bytes.substr(start, i - start));
        if (Bytes[i] == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < Bytes.size()) lines.emplace_back(Bytes.substr(start));
    return lines;
}

// ---- the index

TDictionaryIndex::TDictionaryIndex(const TJisyoWordList& Words) : FWords(Words), FSorted(Words.size()) {
    std::iota(FSorted.begin(), FSorted.end(), 0);
    // Equal keys keep list order, so the first of them in the range is the one the list tries first.
    std::stable_sort(FSorted.begin(), FSorted.end(), [this](std::int32_t A, std::int32_t B) { return Key(A) < Key(B); });
    for (const TJisyoWord& w : Words) FMaxKey = std::max(FMaxKey, w.Key.size());
    for (std::size_t i = 0; i < FSorted.size(); ++i) {
        const std::string_view key = Key(FSorted[i]);
        if (key.empty()) continue;  // sorted first; never matched
        const unsigned char b = static_cast<unsigned char>(key[0]);
        if (FFirstHi[b] == 0) FFirstLo[b] = std::uint32_t(i);
        FFirstHi[b] = std::uint32_t(i + 1);
    }
}

// The walk shared by both lookups: the range of sorted keys that begin with Text[Pos, Pos + L) is
// narrowed one byte at a time. Within it, keys exactly L long come first (a prefix sorts before
// its extensions), so OnKeys(L, first, last) sees the keys that end there.
namespace {
// The walk begins with the range of keys whose first byte is Text[Pos] (L = 1).
template <class Sorted, class KeyOf, class OnKeys>
void WalkPrefixes(const Sorted& S, KeyOf KeyAt, std::string_view Text, std::size_t Pos, std::size_t Lo, std::size_t Hi,
                  OnKeys On) {
    std::size_t lo = Lo, hi = Hi;
    for (std::size_t L = 1; lo < hi; ++L) {
        std::size_t ends = lo;
        while (ends < hi && KeyAt(S[ends]).size() == L) ++ends;
        if (ends > lo && !On(L, lo, ends)) return;
        lo = ends;
        if (lo == hi || Pos + L >= Text.size()) return;
        const unsigned char c = static_cast<unsigned char>(Text[Pos + L]);
        // Every key left in [lo, hi) is longer than L: order them by their byte at L.
        auto byteAt = [&](std::int32_t I) { return static_cast<unsigned char>(KeyAt(I)[L]); };
        lo = std::size_t(std::partition_point(S.begin() + std::ptrdiff_t(lo), S.begin() + std::ptrdiff_t(hi),
                                              [&](std::int32_t I) { return byteAt(I) < c; }) - S.begin());
        hi = std::size_t(std::partition_point(S.begin() + std::ptrdiff_t(lo), S.begin() + std::ptrdiff_t(hi),
                                              [&](std::int32_t I) { return byteAt(I) <= c; }) - S.begin());
    }
}
}  // namespace

int TDictionaryIndex::LongestMatch(std::string_view Text, std::size_t Pos) const {
    if (Pos >= Text.size()) return -1;
    const unsigned char first = static_cast<unsigned char>(Text[Pos]);
    if (FFirstHi[first] == 0) return -1;
    int best = -1;
    std::size_t boundary = Pos;  // the first character boundary at or after Pos + L
    WalkPrefixes(FSorted, [this](std::int32_t I) { return Key(I); }, Text, Pos, FFirstLo[first], FFirstHi[first],
                 [&](std::size_t L, std::size_t First, std::size_t) {
                     while (boundary < Pos + L) boundary += CharLenAt(Text, boundary);
                     if (boundary == Pos + L) best = FSorted[First];  // a longer match comes later
                     return true;
                 });
    return best;
}

void TDictionaryIndex::FindMatches(std::string_view Text, std::size_t Pos, std::vector<std::int32_t>& Found) const {
    if (Pos >= Text.size()) return;
    const unsigned char first = static_cast<unsigned char>(Text[Pos]);
    if (FFirstHi[first] == 0) return;
    WalkPrefixes(FSorted, [this](std::int32_t I) { return Key(I); }, Text, Pos, FFirstLo[first], FFirstHi[first],
                 [&](std::size_t, std::size_t First, std::size_t Last) {
                     Found.insert(Found.end(), FSorted.begin() + std::ptrdiff_t(First), FSorted.begin() + std::ptrdiff_t(Last));
                     return true;
                 });
}

// ---- conversion

namespace {

// The repeated mode on Text: a word makes its pass only when its key may stand in the text, that
// is when it stands in the text as it came or overlaps what an earlier word put in (or the join
// where an earlier word deleted). Being found may say yes wrongly, never no wrongly.
void ConvertPiece(std::string& Text, const TJisyoWordList& Words, const TDictionaryIndex& Index, std::size_t Max) {
    // Keys match only at character starts: those are the places looked at.
    std::vector<std::int32_t> found;
    for (std::size_t p = 0; p < Text.size(); p += CharLenAt(Text, p)) Index.FindMatches(Text, p, found);
    if (found.empty()) return;
    // The words to try, smallest list index first.
    std::priority_queue<std::int32_t, std::vector<std::int32_t>, std::greater<>> queue(found.begin(), found.end());
    const std::size_t reach = Index.MaxKeyLength();
    std::vector<std::pair<std::size_t, std::size_t>> inserted;
    std::int32_t last = -1;
    while (!queue.empty()) {
        const std::int32_t i = queue.top();
        queue.pop();
        if (i <= last) continue;  // tried already (found more than once)
        last = i;
        inserted.clear();
        if (!ReplaceAll(Text, Words[std::size_t(i)], Max, &inserted)) continue;
        found.clear();
        std::size_t scanned = 0;  // starts below this were looked at already
        for (const auto& [at, length] : inserted) {
            const std::size_t from = CharStartOf(Text, std::max(scanned, at >= reach ? at - reach + 1 : 0));
            const std::size_t to = std::min(Text.size(), at + length);  // starts before it overlap
            for (std::size_t p = from; p < to; p += CharLenAt(Text, p)) Index.FindMatches(Text, p, found);
            scanned = std::max(scanned, to);
        }
        for (std::int32_t w : found)
            if (w > i) queue.push(w);
    }
}

}  // namespace


std::string ConvertText(std::string_view Text, const TJisyoWordList& Words, bool OnceOnly, std::size_t Max) {
    if (Words.empty()) return std::string(Text);
    const TDictionaryIndex index(Words);
    if (OnceOnly) {
        std::string out;
        out.reserve(Text.size());
        for (std::size_t p = 0; p < Text.size();) {
            const int w = index.LongestMatch(Text, p);
            if (w >= 0) {
                Append(out, Words[std::size_t(w)].Replacement, Max);
                p += Words[std::size_t(w)].Key.size();
            } else {
                const std::size_t n = CharLenAt(Text, p);
                Append(out, Text.substr(p, n), Max);
                p += n;
            }
        }
        return out;
    }

    // Repeated. No key or replacement holds a line feed (they come from lines), so no match
    // reaches over one and a line feed always ends a character: each piece of text up to and
    // with its line feed goes through the words on its own, with the same result as the whole.
    bool lineFeeds = false;
    for (const TJisyoWord& w : Words)
        lineFeeds = lineFeeds || w.Key.find('\n') != std::string::npos || w.Replacement.find('\n') != std::string::npos;
    if (lineFeeds) {
        std::string text(Text);
        ConvertPiece(text, Words, index, Max);
        return text;
    }
    std::string out, piece;
    for (std::size_t start = 0; start < Text.size();) {
        const std::size_t end = std::min(Text.find('\n', start), Text.size() - 1) + 1;
        piece.assign(Text.substr(start, end - start));
        ConvertPiece(piece, Words, index, Max);
        Append(out, piece, Max);
        start = end;
    }
    return out;
}

std::string ConvertTextInListOrder(std::string_view Text, const TJisyoWordList& Words, bool OnceOnly,
                                   std::size_t Max) {
    if (!OnceOnly) {
        std::string text(Text);
        for (const TJisyoWord& w : Words) ReplaceAll(text, w, Max, nullptr);
        return text;
    }
    std::string out;
    for (std::size_t p = 0; p < Text.size();) {
        const TJisyoWord* match = nullptr;
        for (const TJisyoWord& w : Words)
            if (MatchesWholeChars(Text, p, w.Key)) {
                match = &w;
                break;
            }
        if (match) {
            Append(out, match->Replacement, Max);
            p += match->Key.size();
        } else {
            const std::size_t n = CharLenAt(Text, p);
            Append(out, Text.substr(p, n), Max);
            p += n;
        }
    }
    return out;
}

void ApplyDictionary(std::vector<std::string>& Lines, const std::vector<std::string>& DictionaryLines, bool OnceOnly) {
    if (Lines.empty() || DictionaryLines.empty()) return;
    const TJisyoWordList words = LoadDictionaryWords(DictionaryLines);
    if (words.empty()) return;
    std::string text;
    for (const std::string& line : Lines) text.append(line).append("\r\n");
    Lines = SplitLines(ConvertText(text, words, OnceOnly));
}

}  // namespace orvane
