# The code explorer as a user meets it: a Perl script open, Ctrl+E lists its subs in the panel at
# the right; from another document, a double-click on a sub brings the script back with the
# caret on the sub's line.

src=$E2E_TMP/src
mkdir -p "$src"
printf '#!/usr/bin/perl\nuse strict;\n\nsub first {\n  return 1;\n}\n\n# a comment about sub routines\nsub 表示 {\n  return 2;\n}\nprint first(), "\\n";\n' > "$src/script.pl"

start_app "$src/script.pl"
key ctrl+e
settle 0.6
grab_window "$ARTIFACTS/code_explorer.png"
# Another document in front: the jump has to bring the script back.
key ctrl+n
xdotool getwindowname "$WINDOW" | grep -q "script.pl" && fail "the new document did not come to the front"

# The outline lies at the right above the status bar: double-clicks from its bottom upwards pass
# over its empty rows until one lands on the last sub, which brings script.pl back.
read -r wx wy ww wh <<< "$(window_geometry)"
opened=""
for dy in $(seq 40 8 600); do
  xdotool mousemove --sync $((wx + ww - 70)) $((wy + wh - dy)) click --repeat 2 --delay 80 1
  settle 0.3
  if xdotool getwindowname "$WINDOW" | grep -q "script.pl"; then opened=$dy; break; fi
done
[ -n "$opened" ] || fail "no double-click in the outline opened the script (title: $(xdotool getwindowname "$WINDOW"))"

# The caret is on the sub's line, and typing goes to the script.
key End shift+Home ctrl+c
expect_eq "the caret's line" "$(clipboard)" "sub 表示 {"
