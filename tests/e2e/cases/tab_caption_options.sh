# The tab caption options changed in the options dialog (設定 menu, 設定, the last page): every
# tab's caption changes at once, and is drawn as a new start with the stored options draws it.

# Without a window manager a dialog gets the keyboard only when given it, and the main window
# gets it back the same way.
use_dialog() { xdotool windowfocus --sync "$(wait_window_named "$1")" 2>/dev/null || true; settle; }
back_to_window() { xdotool windowfocus --sync "$WINDOW"; settle; }

mkdir -p "$E2E_TMP/one" "$E2E_TMP/two"
files=("$E2E_TMP/one/alpha.txt" "$E2E_TMP/two/beta.txt" "$E2E_TMP/gamma.txt")
for f in "${files[@]}"; do printf 'hello\r\n' >"$f"; done

start_app "${files[@]}"
grab_window "$E2E_TMP/before.png"
key alt+c
key o
use_dialog "設定"
# The last page, "タブのキャプション": "拡張子を表示しない" off, "タブの最大文字数" 200.
key ctrl+Prior
key alt+h
key alt+w
key ctrl+a
type_text 200
key Return
back_to_window
settle 1
grab_window "$ARTIFACTS/tab_caption_options.png"
key alt+f
key x
wait_exit
expect_eq "the option is stored" "$(ini_value Orvane Tab.HideExt) $(ini_value Orvane MaxTabLength)" "0 200"

# The dialog changed the tab row: it spans the three tabs' captions (the blinking caret on the
# first row below them may join the box).
read -r _ x y w h _ < <("$ORVANE_E2E_SCREENGRAB" compare "$E2E_TMP/before.png" \
  "$ARTIFACTS/tab_caption_options.png" "$ARTIFACTS/tab_caption_options.png")
echo "the captions changed in ${w}x$h at $x,$y"
((w > 150 && h < 64)) || fail "the captions changed in ${w}x$h at $x,$y, not along the tab row"

# A new start with the stored options draws the same captions, pixel for pixel (a caret blinking
# in the editor below them aside).
start_app "${files[@]}"
grab_window "$E2E_TMP/restart.png"
read -r _ rx ry rw rh _ < <("$ORVANE_E2E_SCREENGRAB" compare "$ARTIFACTS/tab_caption_options.png" \
  "$E2E_TMP/restart.png" "$E2E_TMP/restart.png")
echo "after a new start the window differs in ${rw}x$rh at $rx,$ry"
if ((rw > 0)) && ((ry < y + 30)); then fail "the captions differ from those of a new start (${rw}x$rh at $rx,$ry)"; fi
key alt+f
key x
wait_exit
