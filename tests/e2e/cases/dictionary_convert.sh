# Dictionary conversion as a user runs it: F10, the dictionary of the settings folder chosen in the
# dialog, OK; the longer key goes first and replaced text is not converted again (the check box
# is on at start). The whole conversion is one undo step.

# Without a window manager a dialog gets the keyboard only when given it, and the main window
# gets it back the same way.
use_dialog() { xdotool windowfocus --sync "$(wait_window_named "$1")" 2>/dev/null || true; settle; }
back_to_window() { xdotool windowfocus --sync "$WINDOW"; settle; }

mkdir -p "$ORVANE_SETTINGS_DIR"
printf '//e2e\r\n//tester\r\nab||c\r\nc||d\r\n' >"$ORVANE_SETTINGS_DIR/e2e.jis"
printf 'abc\r\nxab' >"$E2E_TMP/doc.txt"

start_app "$E2E_TMP/doc.txt"
key F10
use_dialog "辞書変換"
key Return
back_to_window
key ctrl+s
expect_soon "converted once only, the last line ended" 'cat "$E2E_TMP/doc.txt"' "$(printf 'cd\r\nxc\r')"

key ctrl+z
key ctrl+s
expect_soon "one undo brings the text back" 'cat "$E2E_TMP/doc.txt"' "$(printf 'abc\r\nxab')"

# Again without the check box: text made by one word is converted by the next.
key F10
use_dialog "辞書変換"
key alt+d
key Return
back_to_window
key ctrl+s
expect_soon "converted word after word" 'cat "$E2E_TMP/doc.txt"' "$(printf 'dd\r\nxd\r')"
key alt+f
key x
wait_exit
