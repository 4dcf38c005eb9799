# The style dialogs as a user reaches them: 設定(C) > ファイルタイプ別の設定(C) on an HTML page,
# its 各モードの設定(O) button, the tag colour changed to red in the colour dialog. The open page
# is drawn again in the new colour at once, and a second start keeps it.

page=$E2E_TMP/page.html
for i in $(seq 12); do echo "<p><b>tag $i</b></p>"; done >"$page"

red_pixels() {
  grab_window "$ARTIFACTS/style_dialog_$1.png"
  "$ORVANE_E2E_SCREENGRAB" count "$ARTIFACTS/style_dialog_$1.png" ff0000
}

start_app "$page"
# The window has some red of its own (icons); the page's tags are blue.
before=$(red_pixels before)

key alt+c
key c
wait_window_named 'ファイルタイプ別の設定' >/dev/null
key alt+o
wait_window_named '各モードの設定' >/dev/null
# The HTML tab's list has the focus: テキスト, 特殊文字, URL, メールアドレス, then タグ全体.
key Down Down Down Down
# Past the 色(C) check to its swatch, which opens the colour dialog; its HTML field takes the colour.
key Tab Tab
key space
settle 1
key alt+h
key ctrl+a
type_text "#ff0000"
key Return
settle
key Escape
settle
# The page behind the style dialog shows the new colour before the dialog is closed.
red=$(red_pixels during)
[ "$red" -gt $((before + 200)) ] || fail "the page was not drawn again in red ($before red pixels before, $red after)"
# OK of the style dialog.
key Return
settle 1
grep -q '^TagColor=536870911,255,0' "$ORVANE_SETTINGS_DIR/orvane_style.ini" || fail "the tag colour was not saved: $(grep -A12 'Style_HTML' "$ORVANE_SETTINGS_DIR/orvane_style.ini")"

# Without a window manager the keyboard goes back to the main window by hand.
xdotool windowfocus --sync "$WINDOW"
key alt+f
key x
wait_exit

start_app "$page"
red=$(red_pixels restarted)
[ "$red" -gt $((before + 200)) ] || fail "the tag colour was not kept after a restart ($red red pixels)"
key alt+f
key x
wait_exit
