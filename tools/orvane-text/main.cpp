// orvane-text: detect, convert and load document files the way the editor does.
#include "base/exceptions.h"
#include "document/document.h"
#include "files/doctext.h"
#include "files/unicode.h"
#include "search/foldersearch.h"
#include "search/regexsearch.h"
#include "tokens.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace orvane;

namespace {

// Printed to stderr with exit status 1 when no command is given, and to stdout with status 0 for
// --help.
constexpr const char* kUsage =
    "usage: orvane-text COMMAND [OPTIONS] ARGS\n"
    "  detect FILE...        print each file's encoding, byte-order mark, line end and warnings\n"
    "  convert [OPTIONS] IN OUT\n"
    "                        read IN as the editor would and write OUT as the editor saves\n"
    "  load [--wrap N] FILE  load FILE into a document; print rows, lines, time and peak memory\n"
    "  grep [OPTIONS] PATTERN PATH...\n"
    "                        print the lines holding PATTERN in files of any encoding the editor reads\n"
    "  tokens [--mode MODE] FILE\n"
    "                        print every token of FILE as the editor colours it: LINE COLUMN LENGTH KIND\n"
    "Run 'orvane-text COMMAND --help' for a command's options. Exit status: 0 on success, 1 on error\n"
    "(grep: 0 with hits, 1 without, 2 on error).\n";

constexpr const char* kGrepUsage =
    "usage: orvane-text grep [-E] [-i] [-w] [-Z] [--include MASK]... PATTERN PATH...\n"
    "Prints FILE:LINE:TEXT (UTF-8, lines counted from 1) for every line holding PATTERN. Each file is\n"
    "read as the editor opens it (Shift_JIS, EUC-JP, JIS, UTF-8, UTF-16), so PATTERN (UTF-8) is found\n"
    "in all of them. A folder is searched with its subfolders, on every core. Files that cannot be\n"
    "searched (FIFOs, devices, files of 2 GB or more, unreadable ones) are named on stderr.\n"
    "  -E              PATTERN is a regular expression (Perl syntax), matched line by line on the\n"
    "                  Shift_JIS text as the editor's search does: \".\" is one character, never half\n"
    "                  of one; -Z plays no part then\n"
    "  -i              ignore letter case\n"
    "  -w              whole words only\n"
    "  -Z              half-width and full-width forms match each other\n"
    "  --include MASK  search only files matching MASK (\"*\" and \"?\"; repeatable; default every file)\n"
    "Exit status: 0 when a line was found, 1 when none, 2 on an error.\n";

constexpr const char* kDetectUsage =
    "usage: orvane-text detect [--default ENC] FILE...\n"
    "Prints one line per file: name, encoding, BOM, line end, and any warning (characters outside\n"
    "code page 932, invalid bytes, binary content, mixed line ends).\n"
    "  --default ENC   encoding for plain 7-bit text and ties (default sjis)\n";

constexpr const char* kConvertUsage =
    "usage: orvane-text convert [--from ENC] [--to ENC] [--eol crlf|lf|cr] [--bom|--no-bom] [--lossy] IN OUT\n"
    "Reads IN as the editor would and writes OUT as the editor would save it. Without options OUT\n"
    "has IN's encoding, byte-order mark and line end, so an unchanged convert copies IN exactly.\n"
    "  --from ENC      read IN in ENC instead of detecting\n"
    "  --to ENC        sjis, euc-jp, jis, utf-8, utf-16 (utf-16le), utf-16be\n"
    "  --eol KIND      crlf, lf or cr\n"
    "  --bom, --no-bom write or leave out the byte-order mark (UTF-8, UTF-16)\n"
    "  --lossy         write even when ENC cannot hold some characters (as 〓 or U+FFFD)\n"
    "IN is never modified; OUT is replaced only when the whole file was written.\n";

constexpr const char* kLoadUsage =
    "usage: orvane-text load [--from ENC] [--wrap N] FILE\n"
    "Loads FILE into an editor document as the editor does (detection, conversion, rows) and prints\n"
    "the rows, the lines, the time taken and the peak resident memory.\n"
    "  --wrap N        word wrap at N bytes (the document keeps the width within 20 to 250)\n";

// Kept apart from Exception so that grep can turn it into exit status 2, while the other commands
// exit with 1.
struct TUsageError {
    std::string Message;
};

bool IsHelp(const std::string& A) { return A == "--help" || A == "-h"; }

std::string Next(const std::vector<std::string>& Args, std::size_t& I) {
    if (I + 1 >= Args.size()) throw TUsageError{"option " + Args[I] + " needs a value"};
    return Args[++I];
}

// An encoding name; "utf-16be" / "utf-16le" also choose the byte order.
TDocumentEncoding ParseEncoding(const std::string& Name, int* BigEndian = nullptr) {
    // Lowercased only to recognise the UTF-16 byte-order names; every other name goes to
    // ParseEncodingName as typed.
    std::string lower;
    for (char c : Name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "utf-16be" || lower == "utf-16le" || lower == "utf16be" || lower == "utf16le") {
        // BigEndian is set only for these four spellings, so Convert's -1 still means that no byte
        // order was asked for.
        if (BigEndian) *BigEndian = lower.ends_with("be");
        return deUtf16;
    }
    auto e = ParseEncodingName(Name);
    // deAuto is refused because an option must name one concrete encoding.
    if (!e || *e == deAuto) throw TUsageError{"unknown encoding: " + Name};
    return *e;
}

// Builds a line such as the stored encoding name, then "be" or "le" for UTF-16, the BOM state for
// UTF-8 and UTF-16, the JIS escape sequences for JIS, and last the short line-end name.
std::string Describe(const TDocumentText& D) {
    const TDocumentFormat& f = D.Format;
    std::string s = std::string(EncodingName(f.Encoding).Stored);
    if (f.Encoding == deUtf16) s += f.BigEndian ? "be" : "le";
    if (f.Encoding == deUtf8 || f.Encoding == deUtf16) s += f.Bom ? ", BOM" : ", no BOM";
    if (f.Encoding == deJis) s += std::string(", ESC $ ") + f.Jis.Kanji + ", ESC ( " + f.Jis.Return;
    s += ", " + std::string(LineEndName(f.LineEnd).Short);
    return s;
}

// The peak of the whole process so far, not of the load alone.
double PeakRssMb() {
    struct rusage ru;
    ::getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// All options are read before any file, so --default applies to every file wherever it stands. A
// file that fails is reported and the rest are still inspected, with status 1.
int Detect(const std::vector<std::string>& Args) {
    TReadOptions options;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (IsHelp(Args[i])) {
            std::fputs(kDetectUsage, stdout);
            return 0;
        }
        if (Args[i] == "--default") options.DefaultEncoding = ParseEncoding(Next(Args, i));
        else if (Args[i].starts_with("--")) throw TUsageError{"unknown option: " + Args[i]};
        else files.push_back(Args[i]);
    }
    if (files.empty()) throw TUsageError{"detect needs at least one file"};
    int status = 0;
    for (const std::string& file : files) {
        try {
            TDocumentText d = InspectDocumentFile(file, options);
            std::string warning = d.Report.Warning();
            std::printf("%s: %s%s%s\n", file.c_str(), Describe(d).c_str(), warning.empty() ? "" : "; warning: ",
                        warning.c_str());
        } catch (const Exception& e) {
            // Stdout is flushed first so that lines keep their order when both streams reach the
            // same terminal.
            std::fflush(stdout);
            std::fprintf(stderr, "orvane-text: %s\n", e.what());
            status = 1;
        }
    }
    return status;
}

// Compares device and inode, so a hard link or another spelling of the same path is caught. It is
// false when either stat fails, for example when OUT does not exist yet.
bool SameFile(const std::string& A, const std::string& B) {
    struct stat sa, sb;
    return ::stat(A.c_str(), &sa) == 0 && ::stat(B.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Unset optionals and a bigEndian of -1 mean keeping what was read from IN.
int Convert(const std::vector<std::string>& Args) {
    TDocumentEncoding from = deAuto;
    std::optional<TDocumentEncoding> to;
    int bigEndian = -1;
    std::optional<TDocumentLineEnd> eol;
    std::optional<bool> bom;
    bool lossy = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        if (IsHelp(a)) {
            std::fputs(kConvertUsage, stdout);
            return 0;
        }
        if (a == "--from") from = ParseEncoding(Next(Args, i));
        else if (a == "--to") to = ParseEncoding(Next(Args, i), &bigEndian);
        else if (a == "--eol") {
            std::string v = Next(Args, i);
            eol = ParseLineEndName(v);
            if (!eol) throw TUsageError{"unknown line end: " + v + " (crlf, lf or cr)"};
        } else if (a == "--bom") bom = true;
        else if (a == "--no-bom") bom = false;
        else if (a == "--lossy") lossy = true;
        else if (a.starts_with("--")) throw TUsageError{"unknown option: " + a};
        else files.push_back(a);
    }
    if (files.size() != 2) throw TUsageError{"convert needs IN and OUT"};
    const std::string &in = files[0], &out = files[1];
    // Checked before anything is read.
    if (SameFile(in, out)) throw Exception("the output is the input file, which is never modified: " + out);

    TDocumentText d = ReadDocumentFile(in, from);
    // A file that would open write-protected is refused; one that merely will not round-trip is
    // written, after a warning.
    if (d.Report.ReadOnly()) throw Exception(in + ": opens write-protected: " + d.Report.Warning());
    if (d.Report.NotRoundTrip)
        std::fprintf(stderr, "orvane-text: warning: %s: %s\n", in.c_str(), d.Report.Warning().c_str());
    TDocumentFormat format = d.Format;
    // The format is rebuilt only when the encoding or the byte order really changes, so --to
    // naming IN's own encoding keeps IN's BOM. FormatForEncoding keeps IN's line end, and --eol
    // and --bom are applied afterwards, so they override both cases.
    if (to && (*to != format.Encoding || (bigEndian >= 0 && bool(bigEndian) != format.BigEndian))) {
        format = FormatForEncoding(*to, format.LineEnd);
        if (bigEndian >= 0) format.BigEndian = bigEndian;
    }
    if (eol) format.LineEnd = *eol;
    if (bom) format.Bom = *bom;
    WriteDocumentFile(out, d.Text, format, &d.Map, {lossy, nullptr});
    return 0;
}

// The width is checked here only against 1 to 100000.
int Load(const std::vector<std::string>& Args) {
    TDocumentEncoding from = deAuto;
    int wrap = 0;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        if (IsHelp(a)) {
            std::fputs(kLoadUsage, stdout);
            return 0;
        }
        if (a == "--from") {
            from = ParseEncoding(Next(Args, i));
        } else if (a == "--wrap") {
            std::string v = Next(Args, i);
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // v.empty() catches "", where strtol consumes nothing and *end is already 0; *end
            // rejects trailing text such as "80x".
            if (v.empty() || *end || n < 1 || n > 100000) throw TUsageError{"--wrap needs a width of 1 to 100000"};
            wrap = int(n);
        } else if (a.starts_with("--")) {
            throw TUsageError{"unknown option: " + a};
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) throw TUsageError{"load needs one file"};
    // The time covers setting up the document and reading the file, not the option parsing.
    auto start = std::chrono::steady_clock::now();
    TEditorScreenStrings doc;
    if (wrap) {
        doc.WrapOption().SetWrapByte(wrap);
        doc.SetWordWrap(true);
    }
    TDocumentText d = ReadDocumentText(files[0], doc, from);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Rows ending in reWrapped continue the same line, so a line wrapped into three rows counts
    // once.
    int rows = doc.GetCount(), lines = 0;
    for (int r = 0; r < rows; ++r)
        if (doc.RowEndKind(r) != reWrapped) ++lines;
    std::string warning = d.Report.Warning();
    std::printf("%s: %s; rows %d, lines %d; %.3f s; peak resident %.1f MB%s%s\n", files[0].c_str(),
                Describe(d).c_str(), rows, lines, seconds, PeakRssMb(), warning.empty() ? "" : "; warning: ",
                warning.c_str());
    return 0;
}

// Exit status of grep: 0 hits, 1 none, 2 trouble.
int Grep(const std::vector<std::string>& Args) {
    // Matching is case-sensitive unless -i clears soMatchCase.
    TSearchOptions options = soMatchCase;
    std::vector<std::string> masks, operands;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        if (IsHelp(a)) {
            std::fputs(kGrepUsage, stdout);
            return 0;
        }
        // The first operand ends option parsing: everything after it is an operand even if it
        // begins with '-', and so are "-" and an empty argument.
        if (!operands.empty() || a.empty() || a[0] != '-' || a == "-") operands.push_back(a);
        else if (a == "--") operands.insert(operands.end(), Args.begin() + std::ptrdiff_t(i) + 1, Args.end()), i = Args.size();
        else if (a == "--include") masks.push_back(Next(Args, i));
        else if (a.starts_with("--include=")) masks.push_back(a.substr(10));
        else if (a.size() > 1 && a[1] != '-' && a.find_first_not_of("iwZE", 1) == std::string::npos) {
            for (char c : a.substr(1)) {
                if (c == 'i') options = TSearchOptions(options & ~soMatchCase);
                if (c == 'w') options = TSearchOptions(options | soWholeWord);
                if (c == 'Z') options = TSearchOptions(options | soNoMatchZenkaku);
                if (c == 'E') options = TSearchOptions(options | soRegExp);
            }
        } else {
            throw TUsageError{"unknown option: " + a + " (grep --help)"};
        }
    }
    if (operands.size() < 2) throw TUsageError{"grep needs a PATTERN and at least one PATH (grep --help)"};
    TCodeCounts counts;
    // The search works on Shift_JIS text, so the pattern is converted first, and it is refused
    // when any character is counted as invalid, lost or kept.
    const std::string pattern = Utf8ToSjis(operands[0], nullptr, &counts);
    if (pattern.empty()) throw TUsageError{"the pattern is empty"};
    if (counts.Invalid || counts.Lost || counts.Kept)
        throw TUsageError{"the pattern holds characters code page 932 cannot hold, or is not UTF-8"};
    std::string maskList;
    for (const std::string& m : masks) maskList += (maskList.empty() ? "" : ";") + m;
    if (masks.empty()) maskList = "*";

    bool trouble = false;
    std::vector<std::string> files;
    std::vector<TSkippedFile> skipped;
    for (std::size_t k = 1; k < operands.size(); ++k) {
        const std::string& path = operands[k];
        struct stat st;
        // Each PATH is classified in turn: a missing one is reported and marks trouble, but the
        // others are still searched. A folder is enumerated with its subfolders and the masks,
        // while a file named directly is searched whatever --include says.
        if (::stat(path.c_str(), &st) != 0) {
            std::fprintf(stderr, "orvane-text: %s: %s\n", path.c_str(), std::strerror(errno));
            trouble = true;
        } else if (S_ISDIR(st.st_mode)) {
            TFileList list = EnumFiles(path, maskList, true);
            files.insert(files.end(), list.Files.begin(), list.Files.end());
            skipped.insert(skipped.end(), list.Skipped.begin(), list.Skipped.end());
        } else if (!S_ISREG(st.st_mode)) {
            skipped.push_back({path, "通常のファイルではありません"});
        } else if (st.st_size >= kMaxSearchFileSize) {
            skipped.push_back({path, "2 GB 以上のファイルは検索しません"});
        } else {
            files.push_back(path);
        }
    }
    std::optional<TFileSearch> compiled;
    try {
        // Constructing the search compiles the pattern, so a bad regular expression becomes a
        // usage error and exit status 2. The optional lets construction sit inside the try while
        // the object is used after it.
        compiled.emplace(std::move(files), pattern, options);
    } catch (const EBRegExpError& e) {
        throw TUsageError{std::string("the regular expression does not compile: ") + e.what()};
    }
    TFileSearch& search = *compiled;
    bool found = false;
    std::string out;
    search.Run([&](TTextHits& Text) {
        found = true;
        // The stored lines converted in one go (a conversion has a fixed cost), LF between them.
        std::string joined;
        // One extra byte per line for the '\n' added after it.
        joined.reserve(Text.LineTexts.size() + Text.LineStarts.size());
        // LineStarts holds one entry more than there are lines, so line k spans LineStarts[k] to
        // LineStarts[k + 1].
        for (std::size_t k = 0; k + 1 < Text.LineStarts.size(); ++k) {
            joined.append(Text.LineTexts, Text.LineStarts[k], Text.LineStarts[k + 1] - Text.LineStarts[k]);
            joined += '\n';
        }
        const std::string utf8 = SjisToUtf8(joined, Text.Map.get(), nullptr);
        std::size_t at = 0;
        std::uint32_t slot = 0;
        for (std::size_t h = 0; h < Text.Hits.size(); ++h) {
            const TSearchHit& hit = Text.Hits[h];
            if (h > 0 && Text.Hits[h - 1].LineSlot == hit.LineSlot) continue;  // a line once
            for (; slot < hit.LineSlot; ++slot) at = utf8.find('\n', at) + 1;
            const std::size_t end = utf8.find('\n', at);
            out += Text.Path;
            out += ':';
            // Line counts from 0; it is widened before adding 1.
            out += std::to_string(std::int64_t(hit.Line) + 1);
            out += ':';
            out.append(utf8, at, end - at);
            out += '\n';
            // Output is written in chunks once it exceeds 64 KiB, so memory stays bounded however
            // many lines match.
            if (out.size() > (1 << 16)) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        }
    });
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    // Entries skipped by the search itself join those skipped while the paths were collected; each
    // one is named on stderr.
    for (TSkippedFile& s : search.TakeSkipped()) skipped.push_back(std::move(s));
    for (const TSkippedFile& s : skipped) {
        std::fprintf(stderr, "orvane-text: %s: %s\n", s.Path.c_str(), s.Reason.c_str());
        // Entries that are no files to read are passed by as grep -r does; the others are trouble.
        // A file whose matching was given up is searched only in part: trouble too.
        if (s.Reason.find("読めません") != std::string::npos || s.Reason.find("開けません") != std::string::npos ||
            s.Reason.find("正規表現") != std::string::npos)
            trouble = true;
    }
    // Trouble outranks hits: a run that found lines but could not read one file exits with 2.
    return trouble ? 2 : found ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The command is removed, so each handler sees only its own options and operands.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    try {
        if (IsHelp(command)) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (command == "detect") return Detect(args);
        if (command == "convert") return Convert(args);
        if (command == "load") return Load(args);
        if (command == "tokens") return TokensCommand(args);
        // Grep catches its own errors so that they give exit status 2 rather than the 1 of the
        // other commands.
        if (command == "grep") {
            try {
                return Grep(args);
            } catch (const TUsageError& e) {
                std::fprintf(stderr, "orvane-text: %s\n", e.Message.c_str());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "orvane-text: %s\n", e.what());
            }
            return 2;
        }
        // Thrown into the outer handler below, so an unknown command exits with 1.
        throw TUsageError{"unknown command: " + command + " (detect, convert, load, grep, tokens; --help)"};
    } catch (const TUsageError& e) {
        std::fprintf(stderr, "orvane-text: %s\n", e.Message.c_str());
    } catch (const Exception& e) {
        std::fprintf(stderr, "orvane-text: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-text: %s\n", e.what());
    }
    // Reached only after an exception has been printed.
    return 1;
}
