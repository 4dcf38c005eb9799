# A regular-expression replace-all over a 100 MB document shows its progress with Cancel; Cancel
# (Escape in the progress box) leaves the document as it was: an edit and a save afterwards write
# the original bytes with that edit and nothing replaced.

FILE=$E2E_TMP/big.txt
# 100 MB of Shift_JIS lines with CR LF (あいう, a number, カタカナ).
COPIES=34 READ_TIME=8
if ldd "$ORVANE" | grep libasan >/dev/null; then COPIES=8 READ_TIME=30; fi
perl -e 'binmode STDOUT; my $l = ""; for my $i (0 .. 99999) { $l .= "\x82\xa0\x82\xa2\x82\xa4 line $i \x83\x4a\x83\x5e\x83\x4a\x83\x69\r\n" } print $l for 1 .. $ARGV[0]' "$COPIES" >"$FILE"
cp "$FILE" "$E2E_TMP/original.txt"
mkdir -p "$ORVANE_SETTINGS_DIR"
cat > "$ORVANE_SETTINGS_DIR/orvane_search.xml" <<END
<?xml version="1.0" encoding="Shift_JIS"?><orvane><searchproperties version="1.0"><searchvalue/><replacevalue/><flag selectedonly="false" fromcursor="true"/><options><down/><matchcase/><regexp/></options></searchproperties></orvane>
END

start_app "$FILE"
settle "$READ_TIME"  # the whole file is read
key ctrl+f
type_text 'line (\d+)'
key Tab
type_text 'L\1'
key Return
BOX=$(wait_window_named '^正規表現$')
xdotool windowfocus --sync "$BOX" 2>/dev/null || true
key Escape
settle 1

# Back in the text: one character typed at its start, then saved.
read -r wx wy ww wh <<< "$(window_geometry)"
xdotool mousemove --sync $((wx + ww / 2)) $((wy + 200)) click 1
settle
key ctrl+Home
type_text "X"
key ctrl+s
want=$(( $(stat -c %s "$E2E_TMP/original.txt") + 1 ))
for _ in $(seq 120); do
  [ "$(stat -c %s "$FILE")" = "$want" ] && break
  settle 0.5
done
{ printf X; cat "$E2E_TMP/original.txt"; } | cmp -s "$FILE" - ||
  fail "the cancelled replace changed the document ($(stat -c %s "$FILE") bytes, $(head -c 40 "$FILE" | od -c | head -2))"
