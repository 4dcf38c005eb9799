// The scanner of syntax modes and the row-to-row state it computes.
#include "modes/parser.h"

#include <algorithm>
#include <cstring>

namespace orvane {

namespace {

constexpr bool IsDigit(unsigned char b) noexcept { return b >= '0' && b <= '9'; }
constexpr bool IsHexDigit(unsigned char b) noexcept {
    return IsDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

// Searched from the start by BaseTokenKindName; the first entry with a matching kind gives the
// name.
constexpr std::pair<TTokenKind, std::string_view> kBaseKindNames[] = {
    {tokEnd, "tokEnd"},           {tokSymbol, "tokSymbol"},
    {tokInteger, "tokInteger"},   {tokFloat, "tokFloat"},
    {tokBracket, "tokBracket"},   {tokComment, "tokComment"},
    {tokReserved, "tokReserved"}, {tokTab, "tokTab"},
    {tokWord, "tokWord"},         {tokWideSymbol, "tokWideSymbol"},
    {tokWideDigit, "tokWideDigit"}, {tokWideLetter, "tokWideLetter"},
    {tokHiragana, "tokHiragana"}, {tokKatakana, "tokKatakana"},
    {tokKanji, "tokKanji"},       {tokHalfKanaSymbol, "tokHalfKanaSymbol"},
    {tokHalfKana, "tokHalfKana"}, {tokUrl, "tokUrl"},
    {tokMail, "tokMail"},         {tokHex, "tokHex"},
    {tokSingleQuoted, "tokSingleQuoted"}, {tokDoubleQuoted, "tokDoubleQuoted"},
};

// Two-byte codes of the kana runs: the prolonged-sound mark and the full-width minus join them.
constexpr bool IsHiraganaCode(unsigned c) noexcept { return (c >= 0x829F && c <= 0x82F1) || c == 0x815B || c == 0x817C; }
constexpr bool IsKatakanaCode(unsigned c) noexcept { return (c >= 0x8340 && c <= 0x8396) || c == 0x815B || c == 0x817C; }
constexpr bool IsWideDigitCode(unsigned c) noexcept { return (c >= 0x824F && c <= 0x8258) || c == 0x8143 || c == 0x8144; }
constexpr bool IsWideLetterCode(unsigned c) noexcept { return (c >= 0x8260 && c <= 0x8279) || (c >= 0x8281 && c <= 0x829A); }
constexpr bool IsKanjiLead(unsigned char b) noexcept { return (b >= 0x88 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

std::string_view BaseTokenKindName(TTokenKind Kind) noexcept {
    for (const auto& [kind, name] : kBaseKindNames)
        if (kind == Kind) return name;
    return {};
}

// ---- construction

TFountainParser::TFountainParser(TFountain* Fountain) : FFountain(Fountain) {
    // This constructor requires a fountain. The checks of FFountain in IsBracket, IsReservedWord,
    // BracketColor and ScanBracket let a parser run without one.
    if (!Fountain) throw EFountainError("TFountainParser.Create need instance of TFountain");
}

TFountainParser::TFountainParser(TNoFountain) {}

TFountainParser::~TFountainParser() = default;

// FCharTable chooses a scanner by the first byte of a token. The tests run in order, so digits
// reach ScanNumber even if kWordChars holds them, and control bytes never reach the word test.
// FContinueTable chooses the scanner that resumes a token of a carried kind. Kinds with no entry
// resume as a one-byte symbol.
void TFountainParser::BuildScanTables() {
    for (int b = 0; b < 256; ++b) {
        TScanProc proc = &TFountainParser::ScanSymbol;
        if (b == 0x00) proc = &TFountainParser::ScanNull;
        else if (b == 0x09) proc = &TFountainParser::ScanTab;
        else if (b == 0x0A) proc = &TFountainParser::ScanLineFeed;
        else if (b == 0x0D) proc = &TFountainParser::ScanReturn;
        else if (IsDigit(b)) proc = &TFountainParser::ScanNumber;
        else if (kWordChars[b]) proc = &TFountainParser::ScanWord;
        else if (b == 0x81 || (b >= 0x84 && b <= 0x87)) proc = &TFountainParser::ScanWideSymbol;
        else if (b == 0x82 || b == 0x83) proc = &TFountainParser::ScanWide;
        else if (IsKanjiLead(b)) proc = &TFountainParser::ScanKanji;
        else if (b >= 0xA1 && b <= 0xA5) proc = &TFountainParser::ScanHalfKanaSymbol;
        else if (b >= 0xA6 && b <= 0xDF) proc = &TFountainParser::ScanHalfKana;
        FCharTable[b] = proc;
    }
    for (int k = 0; k < 256; ++k) {
        TScanProc proc = &TFountainParser::ScanSymbol;
        switch (k) {
        case tokInteger: case tokFloat: proc = &TFountainParser::ScanNumber; break;
        case tokBracket: proc = &TFountainParser::ScanBracket; break;
        case tokComment: proc = &TFountainParser::ScanComment; break;
        case tokReserved: proc = &TFountainParser::ScanReservedWord; break;
        case tokWord: proc = &TFountainParser::ScanWord; break;
        case tokWideSymbol: proc = &TFountainParser::ScanWideSymbol; break;
        case tokWideDigit: case tokWideLetter: case tokHiragana: case tokKatakana:
            proc = &TFountainParser::ScanWide; break;
        case tokKanji: proc = &TFountainParser::ScanKanji; break;
        case tokHalfKanaSymbol: proc = &TFountainParser::ScanHalfKanaSymbol; break;
        case tokHalfKana: proc = &TFountainParser::ScanHalfKana; break;
        case tokUrl: proc = &TFountainParser::ScanUrl; break;
        case tokMail: proc = &TFountainParser::ScanMail; break;
        case tokHex: proc = &TFountainParser::ScanHex; break;
        case tokSingleQuoted: proc = &TFountainParser::ScanSingleQuoted; break;
        case tokDoubleQuoted: proc = &TFountainParser::ScanDoubleQuoted; break;
        default: break;
        }
        FContinueTable[k] = proc;
    }
}

// ---- scanning a row

void TFountainParser::BeginRow(std::string_view Text, const TRowAttributeData& Data) {
    // The tables and the first-byte set are built once, at the first BeginRow, from the brackets
    // the fountain holds then.
    if (!FTablesBuilt) {
        BuildScanTables();  // here, not in the constructor, so that a mode's override runs
        // The first bytes of the opening delimiters: most token starts need no comparison.
        FBracketFirst.fill(false);
        if (FFountain) {
            const auto& brackets = FFountain->Brackets();
            for (int i = 0; i < brackets.Count(); ++i) {
                const std::string& left = brackets.Items(i)->LeftBracket();
                if (!left.empty()) FBracketFirst[static_cast<unsigned char>(left[0])] = true;
            }
        }
        FTablesBuilt = true;
    }
    // FRowLimit is the end of the text unless NextRowData narrows it to the first of two joined
    // rows. FTokenBracket starts at -2, so BracketColor gives null until a bracket is scanned. The
    // remaining fields load the state the previous row left.
    FBuffer = reinterpret_cast<const Byte*>(Text.data());
    FEnd = FBuffer + Text.size();
    FRowLimit = FEnd;
    FP = FTokenStart = FTokenEnd = FBuffer;
    FToken = tokEnd;
    FTokenBracket = -2;
    FContinuing = false;
    FRowAttr = Data.RowEndKind;
    FPrevRowAttr = Data.PrevRowEndKind;
    FBracketIndex = Data.OpenBracket;
    FElementIndex = Data.ModeState;
    FWrappedByte = Data.CarryLength;
    FNestLevel = Data.ModeCounter;
    FWrappedToken = Data.CarryToken;
    FPrevToken = Data.LastTokenKind;
    FDataStr = Data.CarryText;
    FDataStrChanged = false;
    // The mail failure range points into the old buffer.
    FMailFailFrom = FMailFailEnd = nullptr;
}

// Blanks are skipped only before a fresh token. The carried token is scanned first, then an open
// bracket, then a normal token.
TTokenKind TFountainParser::NextToken() {
    // A token cut by the wrap starts at the very start of the row, blanks included.
    if (FWrappedToken == 0) SkipBlanks();
    FP = FTokenStart = FTokenEnd;
    FContinuing = FWrappedToken != 0;
    if (AtEnd(FP)) {
        FToken = tokEnd;
    } else if (FWrappedToken != 0) {
        ScanCarriedToken();
        if (FP == FTokenStart) {
            // Nothing of the cut token is left here: scan a new token instead.
            FContinuing = false;
            if (FBracketIndex >= 0) ScanBracket();
            else ScanNormalToken();
        }
    } else if (FBracketIndex >= 0) {
        ScanBracket();
    } else {
        ScanNormalToken();
    }
    // Without this step a scanner that takes nothing would make the token loop of NextRowData
    // repeat forever. For example, ScanWideSymbol on a code outside its ranges leaves FP
    // unchanged, and the byte or two becomes a symbol.
    if (FP == FTokenStart && FToken != tokEnd) {
        // Every token but the end takes at least one character.
        FP += CharLen(FP);
        FToken = tokSymbol;
    }
    FTokenEnd = FP;
    return FToken;
}

// The range leaves out the tab, which is a token of its own, and the zero byte, which ScanNull
// makes a symbol. It includes LF and CR, so those are passed over as blanks here.
void TFountainParser::SkipBlanks() {
    while (FTokenEnd < FEnd && ((*FTokenEnd >= 0x01 && *FTokenEnd <= 0x08) || (*FTokenEnd >= 0x0A && *FTokenEnd <= 0x20)))
        ++FTokenEnd;
}

// With a byte count, the carried kind takes exactly that many bytes, clamped to the text. A
// bracket carried this way had its closing delimiter cut by the wrap, so it closes here. Without a
// count, the kind's continue scanner resumes the token. The carry is cleared so it applies only to
// the first token of the row.
void TFountainParser::ScanCarriedToken() {
    if (FWrappedByte > 0) {
        FToken = FWrappedToken;
        // A stale or inconsistent carry never takes more than the text has.
        FP += std::min<std::ptrdiff_t>(FWrappedByte, FEnd - FP);
        if (FToken == tokBracket) {
            FTokenBracket = FBracketIndex;
            FBracketIndex = -1;
        }
    } else {
        (this->*FContinueTable[FWrappedToken])();
    }
    FWrappedToken = 0;
    FWrappedByte = 0;
}

void TFountainParser::ScanNormalToken() {
    if (FBracketIndex == -1 && IsBracket()) ScanBracket();
    else (this->*FCharTable[*FP])();
}

// ---- tests and procedures

bool TFountainParser::BytesAt(const Byte* p, std::string_view S) const noexcept {
    // Bytes are compared exactly. An empty S, or fewer bytes left than S holds, never matches.
    return !S.empty() && static_cast<std::size_t>(FEnd - p) >= S.size() && std::memcmp(p, S.data(), S.size()) == 0;
}

// Single bytes are compared through UpperByte, so "script" matches "SCRIPT". A two-byte character
// of S is compared as is, so its second byte is not changed by case.
bool TFountainParser::TextAt(const Byte* p, std::string_view S) const noexcept {
    if (S.empty() || static_cast<std::size_t>(FEnd - p) < S.size()) return false;
    std::size_t i = 0;
    while (i < S.size()) {
        const Byte s = static_cast<Byte>(S[i]);
        if (IsLeadByte(s) && i + 1 < S.size()) {  // a two-byte character: compared as is
            if (p[i] != s || p[i + 1] != static_cast<Byte>(S[i + 1])) return false;
            i += 2;
            continue;
        }
        if (UpperByte(p[i]) != UpperByte(s)) return false;
        ++i;
    }
    return true;
}

// S must not be followed by a word character: "if" matches in "if(" but not in "iff".
bool TFountainParser::MatchWord(std::string_view S) {
    if (!TextAt(FP, S)) return false;
    if (kWordChars[Peek(FP + S.size())]) return false;
    FP += S.size();
    return true;
}

// The cut remainder of a token is never a reserved word. Find searches the word list for the token
// text; the index it gives back is not used.
bool TFountainParser::IsReservedWord() {
    if (!FFountain || FContinuing || FToken == tokEnd || FToken == tokBracket || FToken == tokComment) return false;
    int index = 0;
    return FFountain->ReserveWordList().Find(TokenView(), index);
}

// FBracketFirst rejects most bytes without a comparison. The first item in collection order whose
// left bracket matches wins, so if one left bracket is a prefix of another, the earlier item
// decides. On a match FP moves past the left bracket and ScanBracket goes on from there.
bool TFountainParser::IsBracket() {
    if (!FFountain || FP >= FEnd || !FBracketFirst[*FP]) return false;
    const auto& brackets = FFountain->Brackets();
    for (int i = 0; i < brackets.Count(); ++i) {
        const std::string& left = brackets.Items(i)->LeftBracket();
        if (BytesAt(FP, left)) {
            FBracketIndex = i;
            FP += left.size();
            return true;
        }
    }
    return false;
}

// A bracket index out of range gives null, and so does the -2 that BeginRow sets.
TFountainColor* TFountainParser::BracketColor() const noexcept {
    if (!FFountain || FTokenBracket < 0 || FTokenBracket >= FFountain->Brackets().Count()) return nullptr;
    return &FFountain->Brackets().Items(FTokenBracket)->ItemColor();
}

void TFountainParser::ScanBracket() {
    const TFountainBracketItem* item = nullptr;
    if (FFountain && FBracketIndex >= 0 && FBracketIndex < FFountain->Brackets().Count())
        item = FFountain->Brackets().Items(FBracketIndex);
    if (!item || item->RightBracket().empty()) {
        FToken = tokEnd;
        return;
    }
    FToken = tokBracket;
    FTokenBracket = FBracketIndex;
    const std::string& right = item->RightBracket();
    while (!AtEnd(FP)) {
        if (BytesAt(FP, right)) {
            FP += right.size();
            FBracketIndex = -1;
            return;
        }
        FP += CharLen(FP);
    }
}

bool TFountainParser::IsMail() {
    const Byte* p = FP;
    if (p >= FEnd || !kMailChars[*p] || *p == '@') return false;
    if (p >= FMailFailFrom && p < FMailFailEnd) return false;
    bool at = false;
    const Byte* q = p + 1;
    for (; q < FEnd && kMailChars[*q]; ++q) {
        if (*q == '@') {
            at = true;
        } else if (*q == '.' && at) {
            FP = q + 1;
            return true;
        }
    }
    FMailFailFrom = p;
    FMailFailEnd = q;
    return false;
}

void TFountainParser::ScanMail() {
    FToken = tokMail;
    while (FP < FEnd && kMailChars[*FP]) ++FP;
}

// The first byte filters before any comparison. BytesAt compares exactly, so the prefixes are
// case-sensitive. FP is left past the prefix, and ScanUrl takes the rest.
bool TFountainParser::IsUrl() {
    static constexpr std::string_view kPrefixes[] = {"ftp:", "http:", "https:", "www."};
    if (FP >= FEnd) return false;
    const Byte b = *FP;
    if (b != 'f' && b != 'h' && b != 'w') return false;
    for (std::string_view prefix : kPrefixes) {
        if (static_cast<Byte>(prefix[0]) == b && BytesAt(FP, prefix)) {
            FP += prefix.size();
            return true;
        }
    }
    return false;
}

void TFountainParser::ScanUrl() {
    FToken = tokUrl;
    while (FP < FEnd && kUrlChars[*FP]) ++FP;
}

// This resumes a carried reserved word: the byte is scanned as usual, and the kind is then forced
// back to tokReserved.
void TFountainParser::ScanReservedWord() {
    if (!AtEnd(FP)) (this->*FCharTable[*FP])();
    FToken = tokReserved;
}

void TFountainParser::ScanNull() {
    // A zero byte inside a row is an ordinary character.
    FToken = tokSymbol;
    ++FP;
}

void TFountainParser::ScanTab() {
    FToken = tokTab;
    ++FP;
}

void TFountainParser::ScanLineFeed() {
    FToken = tokEnd;
    if (Peek(FP) == '\n') ++FP;
}

// CR alone or CR LF ends the row.
void TFountainParser::ScanReturn() {
    FToken = tokEnd;
    if (Peek(FP) == '\r') ++FP;
    if (Peek(FP) == '\n') ++FP;
}

// The rest of the row is a comment. tokComment is in LineEndKinds, so wrapped rows that follow
// stay inside it.
void TFountainParser::ScanComment() {
    FToken = tokComment;
    while (!AtEnd(FP)) ++FP;
}

// This only resumes a cut hex run. When no hex digit is left, NextToken makes the byte a symbol.
void TFountainParser::ScanHex() {
    FToken = tokHex;
    while (IsHexDigit(Peek(FP))) ++FP;
}

void TFountainParser::TakeExponent() {
    // At 'E' or 'e': take it, then a sign followed by digits, or digits.
    ++FP;
    const Byte b = Peek(FP);
    // A sign is taken only when a digit follows it, so in "1e+x" the number is "1e" and the '+' is
    // the next token.
    if ((b == '+' || b == '-') && IsDigit(Peek(FP + 1))) FP += 1;
    while (IsDigit(Peek(FP))) ++FP;
}

// "12.5e3" is one float. In "12.x" the token is the float "12" and the '.' is left out. "3.e5"
// takes the '.' and the exponent. "7e" is the float "7e".
void TFountainParser::ScanNumber() {
    FToken = tokInteger;
    while (IsDigit(Peek(FP))) ++FP;
    const Byte b = Peek(FP);
    if (b == '.') {
        FToken = tokFloat;
        const Byte after = Peek(FP + 1);
        if (IsDigit(after)) {
            ++FP;
            while (IsDigit(Peek(FP))) ++FP;
            if (Peek(FP) == 'E' || Peek(FP) == 'e') TakeExponent();
        } else if (after == 'E' || after == 'e') {
            ++FP;
            TakeExponent();
        }
        // otherwise the '.' is not part of the number
    } else if (b == 'E' || b == 'e') {
        FToken = tokFloat;
        TakeExponent();
    }
}

void TFountainParser::ScanWord() {
    FToken = tokWord;
    while (FP < FEnd && kWordChars[*FP]) ++FP;
}

// A lead byte that ends its row is a one-byte symbol of its own.
static bool TakeLoneLead(const unsigned char*& P, TTokenKind& Token) {
    // This returns false on a byte that is no lead byte and takes nothing; NextToken then makes
    // the byte a symbol.
    if (!IsLeadByte(*P)) return false;
    Token = tokSymbol;
    ++P;
    return true;
}

void TFountainParser::ScanWideSymbol() {
    if (FP >= FEnd) return;
    // A zero code means no whole two-byte character starts here.
    const unsigned code = WideCode(FP);
    if (!code) {
        TakeLoneLead(FP, FToken);
        return;
    }
    const unsigned lead = code >> 8, trail = code & 0xFF;
    const bool wide = lead == 0x81 || (lead >= 0x84 && lead <= 0x87) || (lead == 0x83 && trail >= 0x97 && trail <= 0xF0) ||
                      (lead == 0x82 && ((trail >= 0x40 && trail <= 0x4E) || (trail >= 0x59 && trail <= 0x5F) ||
                                        (trail >= 0x7A && trail <= 0x80) || (trail >= 0x9B && trail <= 0x9E) || trail >= 0xF2));
    if (wide) {
        FToken = tokWideSymbol;
        FP += 2;
    }
}

// The extra codes IsWideDigitCode accepts lie below its range's start, so they can continue a
// wide-digit run but never start one. Likewise the kana runs start only inside their ranges, and
// the two joining codes only extend them.
void TFountainParser::ScanWide() {
    if (FP >= FEnd) return;
    const unsigned code = WideCode(FP);
    if (!code) {
        TakeLoneLead(FP, FToken);
        return;
    }
    if (IsWideDigitCode(code) && code >= 0x824F) {
        FToken = tokWideDigit;
        TakeWideRun(IsWideDigitCode);
    } else if (IsWideLetterCode(code)) {
        FToken = tokWideLetter;
        TakeWideRun(IsWideLetterCode);
    } else if (code >= 0x829F && code <= 0x82F1) {
        FToken = tokHiragana;
        TakeWideRun(IsHiraganaCode);
    } else if (code >= 0x8340 && code <= 0x8396) {
        FToken = tokKatakana;
        TakeWideRun(IsKatakanaCode);
    } else if ((code >= 0x8240 && code <= 0x82FF) || (code >= 0x8397 && code <= 0x83F0)) {
        FToken = tokWideSymbol;
        FP += 2;
    } else {
        // A lead byte with a second byte outside every range: one character of its own.
        FToken = tokSymbol;
        FP += 2;
    }
}

// A kanji lead byte without its second byte is a one-byte symbol. Otherwise the token is the run
// of whole two-byte characters whose lead bytes are kanji leads.
void TFountainParser::ScanKanji() {
    if (FP < FEnd && IsKanjiLead(*FP) && CharLen(FP) == 1) {  // a lead byte that ends its row
        FToken = tokSymbol;
        ++FP;
        return;
    }
    FToken = tokKanji;
    while (FP < FEnd && IsKanjiLead(*FP) && CharLen(FP) == 2) FP += 2;
}

// Each of these symbols is one byte, while half-width kana form a run.
void TFountainParser::ScanHalfKanaSymbol() {
    FToken = tokHalfKanaSymbol;
    if (FP < FEnd && *FP >= 0xA1 && *FP <= 0xA5) ++FP;
}

void TFountainParser::ScanHalfKana() {
    FToken = tokHalfKana;
    while (FP < FEnd && *FP >= 0xA6 && *FP <= 0xDF) ++FP;
}

void TFountainParser::ScanSymbol() {
    FToken = tokSymbol;
    if (!AtEnd(FP)) ++FP;
}

// The opening quote is skipped only on a fresh token, because a resumed remainder starts inside
// the string. A doubled quote stays in the string: 'it''s' is one token. An unclosed string runs
// to the row's end, which is why the quoted kinds are in ScanWrappedKinds.
void TFountainParser::TakeQuoted(Byte Quote, TTokenKind Kind) {
    FToken = Kind;
    if (!FContinuing && Peek(FP) == Quote) ++FP;
    while (!AtEnd(FP)) {
        if (*FP == Quote) {
            if (Peek(FP + 1) == Quote) {  // a doubled quote belongs to the string
                FP += 2;
                continue;
            }
            ++FP;
            return;
        }
        FP += CharLen(FP);
    }
}

void TFountainParser::ScanSingleQuoted() { TakeQuoted('\'', tokSingleQuoted); }
void TFountainParser::ScanDoubleQuoted() { TakeQuoted('"', tokDoubleQuoted); }

// A cut reserved word is carried as tokReserved, so ScanReservedWord resumes it and its remainder
// keeps that kind.
void TFountainParser::CarriedTokenKind(TTokenKind& Kind) {
    if (IsReservedWord()) Kind = tokReserved;
}

// Carried tokens of these kinds are resumed by their continue scanners, never by a byte count;
// NextRowData returns before setting CarryLength for them.
TTokenKinds TFountainParser::ScanWrappedKinds() const {
    TTokenKinds kinds;
    kinds.set(tokComment).set(tokSingleQuoted).set(tokDoubleQuoted);
    return kinds;
}

// A token of these kinds runs to the end of the line, whatever the wrap does.
TTokenKinds TFountainParser::LineEndKinds() const {
    TTokenKinds kinds;
    kinds.set(tokComment);
    return kinds;
}

// ---- the state at the start of the next row

// Out of the token loop, which it would make too large to be compiled tightly.
[[gnu::noinline]] void TFountainParser::KeepDataStr(TRowAttributeData& Data) {
    Data.CarryText = FDataStr;
    FDataStrChanged = false;
}

// This derives the state at the start of row Row+1 from Data, the state at the start of Row.
// Example: "abc de" (length 6) wraps into "fg". The joined text is "abc defg", and the token
// "defg" starts at 4 and ends at 8, past 6. The loop stops there, and carry is 2. As a word it is
// carried with CarryLength 2, so "fg" is finished by byte count, unless row Row+1 wraps again.
void TFountainParser::NextRowData(int Row, const TRowAttributeStringList& Rows, TRowAttributeData& Data) {
    const bool wrapped = Data.RowEndKind == reWrapped;
    // The row lies wholly inside such a token. The kind is carried on only when this row wraps as
    // well, and never with a byte count.
    if (Data.CarryToken != 0 && LineEndKinds().test(Data.CarryToken)) {
        // The row lies inside a token that runs to the end of the line.
        if (!wrapped) Data.CarryToken = 0;
        Data.CarryLength = 0;
        return;
    }
    const std::string_view row = Rows.RowView(Row);
    const std::size_t len = row.size();
    if (row.find_first_not_of(' ') == std::string_view::npos) {
        // Nothing to scan: the state passes on. A cut token that this row finishes by its byte
        // count, or that would run past the end of the line, ends here.
        if (!wrapped || Data.CarryLength > 0) {
            Data.CarryToken = 0;
            Data.CarryLength = 0;
        }
        return;
    }
    std::string_view text = row;
    const bool joined = wrapped && Row + 1 < Rows.Count();
    if (joined) {
        // The next row is scanned too, so that a token cut by the wrap is scanned whole.
        FJoined.assign(row);
        FJoined.append(Rows.RowView(Row + 1));
        text = FJoined;
    }
    int savedBracket = Data.OpenBracket;
    int savedElement = Data.ModeState;
    TTokenKind lastKind = tokEnd;
    BeginRow(text, Data);
    // The limit keeps a two-byte character from being taken across the joint between the rows.
    FRowLimit = FBuffer + len;
    TTokenKind kind;
    while ((kind = NextToken()) != tokEnd) {
        lastKind = kind;
        Data.OpenBracket = FBracketIndex;
        if (kind == tokBracket) savedBracket = FTokenBracket;
        savedElement = FElementIndex;
        // Only tokens that start in this row may change the nesting count and carried text passed
        // on.
        if (static_cast<std::size_t>(TokenPos()) < len) {
            // The nesting and the carried text a mode keeps (the Perl mode's bracket count and
            // here-document terminator), as every token that starts in this row leaves them.
            Data.ModeCounter = FNestLevel;
            if (FDataStrChanged) [[unlikely]] KeepDataStr(Data);
        }
        // The loop stops at the first token reaching past this row. ModeState and LastTokenKind
        // are taken only from tokens that lie wholly in it.
        if (static_cast<std::size_t>(TokenPos() + TokenLength()) > len) break;
        Data.ModeState = FElementIndex;
        Data.LastTokenKind = FPrevToken;
    }
    Data.CarryLength = 0;
    Data.CarryToken = 0;
    const std::size_t pos = TokenPos();
    const std::size_t end = pos + TokenLength();
    // That token's own state belongs to the next row's scan, which starts with no bracket open.
    if (kind != tokEnd && pos >= len) {
        // The loop stopped on a token that lies wholly in the next row.
        Data.OpenBracket = -1;
        return;
    }
    // No token crosses the joint.
    if (pos >= len || end <= len) return;
    // The last token starts in this row and ends in the next.
    const int carry = static_cast<int>(std::min<std::size_t>(end - len, 255));  // stored in 8 bits
    // savedElement was taken before the break, so this is the mode state as the cut token left it.
    Data.ModeState = savedElement;
    if (lastKind == tokBracket) {
        if (Data.OpenBracket == -1) {
            // The bracket closed in the next row: it is still open at that row's start.
            Data.OpenBracket = savedBracket;
            if (FFountain && savedBracket >= 0 && savedBracket < FFountain->Brackets().Count() &&
                FFountain->Brackets().Items(savedBracket)->RightBracket().size() > end - len) {
                // The closing delimiter itself is cut by the wrap.
                Data.CarryToken = tokBracket;
                Data.CarryLength = carry;
            }
        }
        return;
    }
    TTokenKind carried = lastKind;
    CarriedTokenKind(carried);
    Data.CarryToken = carried;
    if (ScanWrappedKinds().test(carried)) return;
    // The token reaches the end of the joined text, and the next row wraps too, so the token may
    // go on beyond it. The kind is carried without a byte count, and its continue scanner resumes
    // it.
    if (end == text.size() && Row + 1 < Rows.Count() && Rows.RowEndKind(Row + 1) == reWrapped) return;
    Data.CarryLength = carry;
}

}  // namespace orvane
