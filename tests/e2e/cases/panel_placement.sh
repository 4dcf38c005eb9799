# The panels keep their places: the file list, shown at the left and floated with a double-click
# on its title bar, then moved and sized, comes back floating at those bounds at the next start;
# bounds left from a larger screen bring it back onto this one.

site=$E2E_TMP/site
mkdir -p "$site" "$ORVANE_SETTINGS_DIR"
printf 'a\r\n' > "$site/a.txt"
# Without the toolbar the panel's title bar lies right under the menu bar.
cat > "$ORVANE_SETTINGS_DIR/orvane.ini" <<EOT
[Orvane]
ToolBar=0
[FileList]
Directory=$site
EOT

panel_window() { xdotool search --onlyvisible --name '^ファイルリスト$' 2>/dev/null | head -1 || true; }
panel_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

start_app
key alt+c
key d
[ -z "$(panel_window)" ] || fail "the file list floats before it was floated"
grab_window "$ARTIFACTS/panel_docked.png"
read -r wx wy _ _ <<<"$(window_geometry)"
# The title bar: a double-click a little lower each time, until the panel floats.
panel=""
for dy in 26 30 34 38 42 46; do
  xdotool mousemove $((wx + 40)) $((wy + dy)) click --repeat 2 --delay 60 1
  settle 0.3
  panel=$(panel_window)
  [ -n "$panel" ] && break
  key Escape
done
[ -n "$panel" ] || fail "a double-click on the title bar did not float the file list"
xdotool windowmove --sync "$panel" 300 200
xdotool windowsize --sync "$panel" 320 420
settle
expect_eq "the floating panel where it was put" "$(panel_geometry "$panel")" "300 200 320 420"

xdotool windowfocus --sync "$WINDOW"
key alt+f
key x
wait_exit
expect_eq "floating kept" "$(ini_value FileList Form.Floating)" "1"
expect_eq "shown kept" "$(ini_value FileList Form.Visible)" "1"
expect_eq "bounds kept" "$(ini_value FileList Form.Left) $(ini_value FileList Form.Top) $(ini_value FileList Form.Width) $(ini_value FileList Form.Height)" "300 200 320 420"

start_app
expect_soon "the file list floats again" 'panel_window | wc -l' "1"
expect_eq "at the same bounds" "$(panel_geometry "$(panel_window)")" "300 200 320 420"
"$ORVANE_E2E_SCREENGRAB" grab "$ARTIFACTS/panel_floating.png" 0 0 1280 800 || fail "no picture of the screen"
xdotool windowfocus --sync "$WINDOW"
key alt+f
key x
wait_exit

# Bounds from a larger screen (or a monitor that is gone) come back onto this 1280x800 one.
sed -i -e 's/^Form.Left=.*/Form.Left=2500/' -e 's/^Form.Top=.*/Form.Top=1400/' -e 's/^Form.Width=.*/Form.Width=1600/' \
  "$ORVANE_SETTINGS_DIR/orvane.ini"
start_app
expect_soon "the file list floats again" 'panel_window | wc -l' "1"
read -r px py pw ph <<<"$(panel_geometry "$(panel_window)")"
[ "$px" -ge 0 ] && [ "$py" -ge 0 ] && [ $((px + pw)) -le 1280 ] && [ $((py + ph)) -le 800 ] ||
  fail "the panel is off the screen: $px $py $pw $ph"
expect_eq "as wide as the screen" "$pw" "1280"
xdotool windowfocus --sync "$WINDOW"
key alt+f
key x
wait_exit
