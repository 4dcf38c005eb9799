#!/usr/bin/env python3
"""How far the syntax modes agree with reference lexers on real code.

usage: bench/agreement.py [--tool build/tools/orvane-text/orvane-text] [--mode perl|cpp|html]...
                          [--budget BYTES] [--half even|odd|all] [--show N]

Each file is split into tokens twice: by `orvane-text tokens` and by the reference lexer of its
language (PPI for Perl, clang's raw token dump for C and C++, Python's html.parser for HTML).
Both are mapped to a few classes (comment, string, number, keyword, word, variable, symbol,
preprocessor, tag, entity, text), and the script prints per mode the share of non-blank byte
positions whose classes agree, the most frequent disagreements, and with --show N a few places
of each. The corpus is real code that Debian packages install (Perl modules, C and C++ headers,
HTML documentation), taken in a fixed order up to --budget bytes per mode; --half picks every
other file, so that one half can be used for work and the other kept for checking. A mode whose
reference is missing is skipped with a message.
"""

import argparse
import bisect
import collections
import glob
import html.parser
import os
import re
import shutil
import subprocess
import sys

BLANK = set(b" \t\r\n\f\v")

# ---- the corpus


def corpus(patterns, budget, half, max_size=200_000):
    files = []
    for pattern in patterns:
        files.extend(glob.glob(pattern, recursive=True))
    files = sorted(set(f for f in files if os.path.isfile(f) and not os.path.islink(f)))
    if half == "even":
        files = files[0::2]
    elif half == "odd":
        files = files[1::2]
    # spread the budget over the whole list instead of the first folder
    chosen, total = [], 0
    step = max(1, len(files) // 400)
    order = [f for k in range(step) for f in files[k::step]]
    for f in order:
        size = os.path.getsize(f)
        if size == 0 or size > max_size:
            continue
        chosen.append(f)
        total += size
        if total >= budget:
            break
    return chosen


CORPUS = {
    "perl": ["/usr/share/perl5/**/*.pm", "/usr/share/perl/5*/**/*.pm"],
    "cpp": ["/usr/include/*.h", "/usr/include/c++/*/bits/*.h", "/usr/include/c++/*/*",
            "/usr/include/x86_64-linux-gnu/qt6/QtCore/*.h", "/usr/include/gtest/*.h"],
    "html": ["/usr/share/doc/**/*.html", "/usr/share/doc/**/*.htm"],
}

# ---- our tokens


def our_tokens(tool, path, mode):
    """[(line, col, length, kind)] from orvane-text tokens."""
    out = subprocess.run([tool, "tokens", "--mode", mode, path], capture_output=True, check=True).stdout
    tokens = []
    for row in out.decode("ascii").splitlines():
        line, col, length, kind = row.split(" ")
        tokens.append((int(line), int(col), int(length), kind))
    return tokens


OUR_CLASSES = {
    "perl": {
        "tokComment": "comment", "tokBracket": "comment",
        "tokSingleQuoted": "string", "tokDoubleQuoted": "string", "tokBackQuoted": "string",
        "tokLiteralQuoted": "string", "tokPattern": "string", "tokSubstPattern": "string",
        "tokSubstReplacement": "string", "tokTransFrom": "string", "tokTransTo": "string",
        "tokHereDoc": "string", "tokTagOpen": "string", "tokTagClose": "string", "tokTagName": "string",
        "tokAttrName": "string", "tokAttrEquals": "string", "tokAttrValue": "string", "tokEntity": "string",
        "tokScalarVar": "variable", "tokArrayVar": "variable", "tokHashVar": "variable", "tokCodeVar": "variable",
        "tokInteger": "number", "tokFloat": "number", "tokHex": "number",
        "tokSymbol": "symbol", "tokEscape": "symbol",
    },
    "cpp": {
        "tokComment": "comment", "tokBracket": "comment",
        "tokSingleQuoted": "string", "tokDoubleQuoted": "string",
        "tokInteger": "number", "tokFloat": "number", "tokHex": "number", "tokHexNumber": "number",
        "tokPreprocessor": "preprocessor", "tokReserved": "keyword", "tokSymbol": "symbol",
    },
    "html": {
        "tokBracket": "comment", "tokTagOpen": "tag", "tokTagClose": "tag", "tokTagName": "tag",
        "tokAttrName": "tag", "tokAttrEquals": "tag", "tokAttrValue": "value",
        "tokSingleQuoted": "string", "tokDoubleQuoted": "string", "tokEntity": "entity",
    },
}
OUR_DEFAULT = {"perl": "word", "cpp": "word", "html": "text"}


def line_starts(data):
    starts = [0]
    for m in re.finditer(b"\n", data):
        starts.append(m.end())
    return starts


def our_classes(tool, path, mode, data, starts):
    classes = [None] * len(data)
    table, default = OUR_CLASSES[mode], OUR_DEFAULT[mode]
    for line, col, length, kind in our_tokens(tool, path, mode):
        if kind == "tokTab":
            continue
        start = starts[line - 1] + col
        cls = table.get(kind, default)
        for i in range(start, min(start + length, len(data))):
            classes[i] = cls
    return classes


# ---- references


def perl_reference(path, data, starts):
    """Classes from PPI; here-document bodies are placed on the lines after their introducer."""
    script = r'''
use strict; use warnings; use PPI;
my $doc = PPI::Document->new($ARGV[0], readonly => 1) or exit 2;
$doc->index_locations;
for my $t ($doc->tokens) {
    my $loc = $t->location or next;
    my $n = length $t->content;
    my $extra = "";
    if ($t->isa('PPI::Token::HereDoc')) {
        my @body = $t->heredoc;
        $extra = scalar(@body) . " " . (defined $t->terminator ? 1 : 0);
    }
    print join("\t", ref($t), $loc->[0], $loc->[1], $n, $extra), "\n";
}
'''
    res = subprocess.run(["perl", "-e", script, path], capture_output=True)
    if res.returncode != 0:
        return None
    classes = [None] * len(data)
    text = data.decode("latin-1")  # PPI reads bytes; columns count characters of that reading
    pending_here = []  # (body lines, has terminator) waiting for the end of the current line
    here_line = 0
    for row in res.stdout.decode("latin-1").splitlines():
        kind, line, col, length, extra = row.split("\t")
        line, col, length = int(line), int(col), int(length)
        start = starts[line - 1] + col - 1
        short = kind.replace("PPI::Token::", "")
        if short in ("Whitespace",):
            continue
        if short.startswith(("Quote", "QuoteLike", "Regexp", "HereDoc")):
            cls = "string"
        elif short in ("Comment", "Pod"):
            cls = "comment"
        elif short in ("Symbol", "Magic", "ArrayIndex", "Cast"):
            cls = "variable"
        elif short.startswith("Number"):
            cls = "number"
        elif short in ("Operator",):
            cls = "word" if text[start:start + length].isalpha() else "symbol"
        elif short in ("Structure",):
            cls = "symbol"
        elif short in ("End", "Data"):
            cls = "data"
        else:
            cls = "word"
        for i in range(start, min(start + length, len(data))):
            classes[i] = cls
        if short == "HereDoc":
            body, term = extra.split(" ")
            pending_here.append((int(body) + int(term), line))
    # a here-document's body starts on the line after its introducer, the next one's after it
    at_line = {}
    for count, line in pending_here:
        first = max(at_line.get(line, line + 1), line + 1)
        for k in range(first, first + count):
            if k - 1 < len(starts):
                s = starts[k - 1]
                e = starts[k] if k < len(starts) else len(data)
                for i in range(s, e):
                    classes[i] = "string"
        at_line[line] = first + count
    return classes


CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t
class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
decltype default delete do double dynamic_cast else enum explicit export extern false float for friend
goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private
protected public register reinterpret_cast requires return short signed sizeof static static_assert
static_cast struct switch template this thread_local throw true try typedef typeid typename union
unsigned using virtual void volatile wchar_t while xor xor_eq
restrict _Alignas _Alignof _Atomic _Bool _Complex _Generic _Imaginary _Noreturn _Static_assert _Thread_local
""".split())

CLANG_TOKEN = re.compile(r"(?ms)^(\w+) '(.*?)'\t([^\n]*?)Loc=<([^\n]*?):(\d+):(\d+)>$")


def cpp_reference(path, data, starts):
    clang = shutil.which("clang")
    lang = "c++" if not path.endswith(".c") else "c"
    res = subprocess.run([clang, "-x", lang, "-std=c++20" if lang == "c++" else "-std=c17", "-fsyntax-only",
                          "-Xclang", "-dump-raw-tokens", path], capture_output=True)
    out = res.stderr.decode("latin-1")
    classes = [None] * len(data)
    toks = []
    for m in CLANG_TOKEN.finditer(out):
        kind, spelling, flags, _file, line, col = m.groups()
        start = starts[int(line) - 1] + int(col) - 1
        toks.append((start, kind, spelling, flags))
    if not toks:
        return None
    toks.sort()
    in_directive = False
    for k, (start, kind, spelling, flags) in enumerate(toks):
        end = toks[k + 1][0] if k + 1 < len(toks) else len(data)
        if kind == "hash" and "StartOfLine" in flags:
            in_directive = True
        if kind == "comment":
            cls = "comment"
        elif kind == "unknown" and not spelling.strip():
            # blanks; a line break that is not spliced ends a directive
            if "\n" in data[start:end].decode("latin-1") and not re.search(r"\\\r?\n", data[start:end].decode("latin-1")):
                in_directive = False
            continue
        elif in_directive:
            cls = "preprocessor"
        elif kind.endswith(("string_literal", "char_constant")):
            cls = "string"
        elif kind == "numeric_constant":
            cls = "number"
        elif kind == "raw_identifier":
            cls = "keyword" if spelling in CPP_KEYWORDS else "word"
        else:
            cls = "symbol"
        for i in range(start, end):
            classes[i] = cls
    return classes


class _HtmlClasses(html.parser.HTMLParser):
    def __init__(self, text, offsets):
        super().__init__(convert_charrefs=False)
        self.text, self.offsets = text, offsets
        self.marks = []  # (char start, char end, class)

    def _here(self):
        line, col = self.getpos()
        return self.offsets[line - 1] + col

    def _mark(self, length, cls):
        s = self._here()
        self.marks.append((s, s + length, cls))

    def handle_starttag(self, tag, attrs):
        s = self._here()
        raw = self.get_starttag_text() or ""
        self.marks.append((s, s + len(raw), "tag"))
        # quoted values are strings, unquoted ones values
        for m in re.finditer(r"""=\s*('[^']*'|"[^"]*"|[^\s>'"]+)""", raw):
            v = m.group(1)
            self.marks.append((s + m.start(1), s + m.end(1), "string" if v[0] in "'\"" else "value"))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        s = self._here()
        e = self.text.find(">", s)
        self.marks.append((s, (e + 1) if e >= 0 else s + len(tag) + 2, "tag"))

    def handle_comment(self, data):
        self._mark(len(data) + 7, "comment")

    def handle_decl(self, decl):
        self._mark(len(decl) + 3, "tag")

    def handle_pi(self, data):
        self._mark(len(data) + 3, "tag")

    def handle_entityref(self, name):
        s = self._here()
        e = s + 1 + len(name)
        if self.text[e:e + 1] == ";":
            e += 1
        self.marks.append((s, e, "entity"))

    def handle_charref(self, name):
        s = self._here()
        e = s + 2 + len(name)
        if self.text[e:e + 1] == ";":
            e += 1
        self.marks.append((s, e, "entity"))


def html_reference(path, data, starts):
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return None
    offsets = [0]
    for m in re.finditer("\n", text):
        offsets.append(m.end())
    p = _HtmlClasses(text, offsets)
    p.feed(text)
    p.close()
    # characters to bytes
    byte_at = []
    pos = 0
    for ch in text:
        byte_at.append(pos)
        pos += len(ch.encode("utf-8"))
    byte_at.append(pos)
    classes = ["text"] * len(data)
    for s, e, cls in sorted(p.marks, key=lambda m: (m[0], -m[1])):
        for i in range(byte_at[min(s, len(text))], byte_at[min(e, len(text))]):
            classes[i] = cls
    return classes


REFERENCES = {
    "perl": (perl_reference, lambda: subprocess.run(["perl", "-MPPI", "-e1"], capture_output=True).returncode == 0,
             "PPI is missing (apt-get install libppi-perl)"),
    "cpp": (cpp_reference, lambda: shutil.which("clang") is not None, "clang is missing (apt-get install clang)"),
    "html": (html_reference, lambda: True, ""),
}

# ---- comparing


def compare(tool, mode, files, show):
    reference, _, _ = REFERENCES[mode]
    agree = total = 0
    confusions = collections.Counter()
    places = collections.defaultdict(list)
    used = 0
    for path in files:
        with open(path, "rb") as f:
            data = f.read()
        starts = line_starts(data)
        ref = reference(path, data, starts)
        if ref is None:
            continue
        try:
            ours = our_classes(tool, path, mode, data, starts)
        except subprocess.CalledProcessError:
            continue
        used += 1
        for i, b in enumerate(data):
            if b in BLANK or ref[i] is None:
                continue
            total += 1
            o = ours[i] or OUR_DEFAULT[mode]
            if o == ref[i]:
                agree += 1
            else:
                confusions[(ref[i], o)] += 1
                key = (ref[i], o)
                if len(places[key]) < show:
                    line = bisect.bisect_right(starts, i)
                    if not places[key] or places[key][-1][:2] != (path, line):
                        places[key].append((path, line, i - starts[line - 1]))
    share = 100.0 * agree / total if total else 0.0
    print(f"{mode}: {share:.2f} % of {total} bytes agree ({used} files)")
    for (r, o), n in confusions.most_common(8):
        print(f"    reference {r:12} ours {o:12} {n:8} bytes ({100.0 * n / total:.2f} %)")
        for path, line, col in places[(r, o)]:
            print(f"        {path}:{line}:{col}")
    return share


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--tool", default=os.path.join(os.path.dirname(__file__), "..", "build", "tools",
                                                   "orvane-text", "orvane-text"))
    ap.add_argument("--mode", action="append", choices=sorted(CORPUS))
    ap.add_argument("--budget", type=int, default=1_000_000, help="bytes of code per mode")
    ap.add_argument("--half", choices=["even", "odd", "all"], default="all")
    ap.add_argument("--show", type=int, default=0, help="places shown per disagreement")
    ap.add_argument("files", nargs="*", help="files to compare instead of the corpus (one mode)")
    args = ap.parse_args()
    if not os.access(args.tool, os.X_OK):
        sys.exit(f"agreement.py: {args.tool} is not built (cmake --build build --target orvane-text)")
    for mode in args.mode or ["perl", "cpp", "html"]:
        _, available, missing = REFERENCES[mode]
        if not available():
            print(f"{mode}: skipped: {missing}")
            continue
        files = args.files or corpus(CORPUS[mode], args.budget, args.half)
        if not files:
            print(f"{mode}: skipped: no files of this kind installed")
            continue
        compare(args.tool, mode, files, args.show)


if __name__ == "__main__":
    main()
