#!/usr/bin/env bash
# Regular expressions over a tree in five encodings: `orvane-text grep -E` beside ripgrep, hit for
# hit (file and line) on the files ripgrep can decode when told their encoding (Shift_JIS,
# EUC-JP, ISO-2022-JP with -E, UTF-8 and UTF-16 with a byte-order mark by itself), and beside
# `LC_ALL=C grep -E` on the Shift_JIS files, counting the lines grep reports only because a
# pattern byte met the second byte of a two-byte character.
# usage: bench/regexgrep.sh ORVANE_TEXT [LINES PER FILE]
set -euo pipefail
tool=${1:?orvane-text}
lines=${2:-2000}
if ! command -v rg >/dev/null; then
  echo "ripgrep (rg) is not installed: nothing to compare with (Debian package ripgrep)."
  exit 0
fi
work=$(mktemp -d /tmp/orvane-regexgrep.XXXXXX)
trap 'rm -rf "$work"' EXIT

# One text, written in every encoding. Its traps: 表 ソ 十 能 end in 0x5C ("\"), 　 全 in 0x40
# ("@") and 0x53, ポ in 0x7C ("|"), ー in 0x5B ("["); hiragana, katakana and kanji beside ASCII.
python3 - "$work/text.txt" "$lines" <<'EOF'
import random, sys
rng = random.Random(36)
parts = ["表示", "ソフト", "十分", "機能", "全角　空白", "ポイント", "データー", "予定表", "東京",
         "key", "value", "x=1", "[tag]", "a|b", "C:\\tmp\\ソース", "@mail", "~end", "ｶﾀｶﾅ", "ひらがな",
         "コード", "123", "4567", "表\\n", "ソ\\\\", " ", " ", "、", "。"]
with open(sys.argv[1], "w", encoding="utf-8") as f:
    for i in range(int(sys.argv[2])):
        f.write("".join(rng.choice(parts) for _ in range(rng.randint(0, 12))) + "\n")
EOF
mkdir -p "$work/tree"/{sjis,euc,jis,utf8,utf16}
for n in 1 2 3 4; do
  sed -n "$((n * 1)),\$p" "$work/text.txt" > "$work/part$n.txt"
  iconv -f UTF-8 -t CP932 "$work/part$n.txt" | sed 's/$/\r/' > "$work/tree/sjis/f$n.txt"
  iconv -f UTF-8 -t EUC-JP "$work/part$n.txt" > "$work/tree/euc/f$n.txt"
  iconv -f UTF-8 -t ISO-2022-JP "$work/part$n.txt" 2>/dev/null > "$work/tree/jis/f$n.txt" ||
    grep -v 'ｶﾀｶﾅ' "$work/part$n.txt" | iconv -f UTF-8 -t ISO-2022-JP > "$work/tree/jis/f$n.txt"
  cp "$work/part$n.txt" "$work/tree/utf8/f$n.txt"
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/part$n.txt"; } > "$work/tree/utf16/f$n.txt"
done
echo "tree: 5 encodings x 4 files x ~$lines lines ($(du -sh --apparent-size "$work/tree" | cut -f1))"

# path:line of every hit line, sorted.
ours() { "$tool" grep -E "$1" "$work/tree/$2" 2>/dev/null | cut -d: -f1,2 | sort || true; }
theirs() {
  local enc=()
  case $2 in sjis) enc=(-E shift_jis) ;; euc) enc=(-E euc-jp) ;; jis) enc=(-E iso-2022-jp) ;; esac
  # --crlf: "$" before a CR LF too, as the editor's lines end.
  rg --crlf -n --no-heading --with-filename "${enc[@]}" "$1" "$work/tree/$2" 2>/dev/null | cut -d: -f1,2 | sort || true
}
bytegrep() {
  local p
  p=$(printf '%s' "$1" | iconv -f UTF-8 -t CP932)
  LC_ALL=C grep -r -n -E -- "$p" "$work/tree/sjis" 2>/dev/null | cut -d: -f1,2 | sort || true
}

patterns=('表示.フト' '\\' '[@-~]' 'ー\[' 'ポ\|' '^[ア-ン]+$' '全角.空白' '(十|能)[0-9]' '.\\n' '^.{3}$'
          'ソ\\\\' '\p{Hiragana}+' '[表ソ]示?' 'C:\\tmp' '@[a-z]+$' '[^ -~]{2}[ -~]')
status=0
printf '%-18s %8s %8s %8s %8s %8s  %s\n' pattern sjis euc jis utf8 utf16 "LC_ALL=C grep -E on sjis: lines / false / missed"
for p in "${patterns[@]}"; do
  row=$(printf '%-18s' "$p")
  for enc in sjis euc jis utf8 utf16; do
    o=$(ours "$p" "$enc"); t=$(theirs "$p" "$enc")
    if [ "$o" == "$t" ]; then
      row+=$(printf ' %8s' "$(printf '%s' "$o" | grep -c . || true)=")
    else
      row+=$(printf ' %8s' "DIFF")
      status=1
      diff <(echo "$o") <(echo "$t") | head -5 >&2 || true
    fi
  done
  g=$(bytegrep "$p"); o=$(ours "$p" sjis)
  false_hits=$(comm -23 <(echo "$g") <(echo "$o") | grep -c . || true)
  missed=$(comm -13 <(echo "$g") <(echo "$o") | grep -c . || true)
  row+=$(printf '  %s / %s / %s' "$(printf '%s' "$g" | grep -c . || true)" "$false_hits" "$missed")
  echo "$row"
done
echo "(N= : orvane-text and ripgrep report the same N lines; DIFF: they differ, shown on stderr)"
exit $status
