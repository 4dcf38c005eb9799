# Code templates as a user inserts them: Ctrl+J opens the pop-up at the caret, a letter chooses a
# template by its name, Right goes to the next group's tab and Enter inserts it, the selection
# inside it and the caret where the template says. A selection of a UTF-8 document with
# characters Shift_JIS has no code for becomes a template (特殊 > コードテンプレートに追加), is
# kept in the settings folder and comes back whole in another UTF-8 document of the next run.

hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }

NEW=$E2E_TMP/page.html
start_app "$NEW"
type_text "link"
key shift+Home
key ctrl+j
grab_window "$ARTIFACTS/code_template_popup.png"
key a
key Return
type_text "x.html"
key End
key Return
key ctrl+j
key Right
type_text "trye"
key Return
type_text "Run;"
key ctrl+s
expected=$(printf '<a href="x.html">link</a>\r\ntry\r\n  Run;\r\nexcept\r\n\r\nend;' | od -An -tx1 -v | tr -d ' \n')
expect_soon "the expanded templates" 'hex "$NEW" 2>/dev/null' "$expected"
key alt+f
key x
wait_exit

# A template from a UTF-8 selection with é and 😀.
SOURCE=$E2E_TMP/source.txt
printf 'é😀' > "$SOURCE"
start_app "$SOURCE"
key ctrl+a
key alt+s
key a
DIALOG=$(wait_window_named '^コードテンプレートの追加$')
xdotool windowfocus --sync "$DIALOG"
settle
MAIN=$WINDOW
WINDOW=$DIALOG grab_window "$ARTIFACTS/code_template_add.png"
WINDOW=$MAIN
type_text "emoji"
key Return
settle
TEMPLATES=$ORVANE_SETTINGS_DIR/orvane_codetemplates.xml
[ -f "$TEMPLATES" ] || fail "the templates were not saved"
grep -q '<name>emoji</name><group>HTML</group>' "$TEMPLATES" || fail "no emoji template: $(cat "$TEMPLATES")"
grep -q '<code encoding="UTF-8">é😀</code>' "$TEMPLATES" || fail "the code lost its characters: $(cat "$TEMPLATES")"
xdotool windowfocus --sync "$WINDOW"
settle
key alt+f
key x
wait_exit

TARGET=$E2E_TMP/target.txt
printf 'ü\n' > "$TARGET"
start_app "$TARGET"
key ctrl+End
key ctrl+j
key e
key Return
key ctrl+s
expect_soon "the template in another UTF-8 document" 'cat "$TARGET"' "$(printf 'ü\né😀')"
grab_window "$ARTIFACTS/code_template.png"

# The template dialog (設定 > コードテンプレート): a change of the code in place, then Escape
# (キャンセル) keeps nothing.
cp "$TEMPLATES" "$E2E_TMP/templates.before"
key alt+c
key p
DIALOG=$(wait_window_named '^コードテンプレート$')
xdotool windowfocus --sync "$DIALOG"
settle
MAIN=$WINDOW
WINDOW=$DIALOG grab_window "$ARTIFACTS/code_template_dialog.png"
WINDOW=$MAIN
key Tab Tab
type_text "changed"
key Escape
settle
cmp -s "$TEMPLATES" "$E2E_TMP/templates.before" || fail "Cancel changed the templates"
xdotool windowfocus --sync "$WINDOW"
settle
key alt+f
key x
wait_exit
