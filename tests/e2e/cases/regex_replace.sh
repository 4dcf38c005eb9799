# A regular-expression replace as a user makes it: Ctrl+F, Ctrl+E turns 正規表現 on in the search
# panel, a pattern with two groups, Tab to the replace box, a replacement that swaps them, Enter
# replaces every hit; Ctrl+S saves, and the file's Shift_JIS bytes (表 ends in a backslash byte)
# are those of the swapped lines. The option is kept in the search settings.

DOC=$E2E_TMP/doc.txt
printf 'key=1\r\n\x95\x5c=22\r\nno=x\r\n' >"$DOC"  # key=1, 表=22, no=x in Shift_JIS with CR LF
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
mkdir -p "$ORVANE_SETTINGS_DIR"
cat > "$ORVANE_SETTINGS_DIR/orvane_search.xml" <<END
<?xml version="1.0" encoding="Shift_JIS"?><orvane><searchproperties version="1.0"><searchvalue/><replacevalue/><flag selectedonly="false" fromcursor="true"/><options><down/><matchcase/></options></searchproperties></orvane>
END

start_app "$DOC"
key ctrl+f
key ctrl+e
type_text '^(\S+)=(\d+)$'
key Tab
type_text '\2:$1'
key Return
# The count is told in a box; Enter closes it.
wait_window_named '^Orvane$' >/dev/null
key Return
# Back in the text with a click (the panel keeps Ctrl+S for a toggle of its own while one of its
# boxes has the keyboard), then saved.
read -r wx wy ww wh <<< "$(window_geometry)"
xdotool mousemove --sync $((wx + ww / 2)) $((wy + 200)) click 1
settle
key ctrl+s
# 1:key CR LF 22:表 CR LF no=x CR LF
expect_soon "saved with the groups swapped" 'hex "$DOC"' "313a6b65790d0a32323a955c0d0a6e6f3d780d0a"

# One undo brings every line back.
key ctrl+z
key ctrl+s
expect_soon "one undo step" 'hex "$DOC"' "6b65793d310d0a955c3d32320d0a6e6f3d780d0a"

key alt+f
key x
wait_exit
grep -q "<regexp/>" "$ORVANE_SETTINGS_DIR/orvane_search.xml" || fail "the option was not kept: $(cat "$ORVANE_SETTINGS_DIR/orvane_search.xml")"
