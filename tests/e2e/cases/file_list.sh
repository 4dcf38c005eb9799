# The file list panel as a user meets it: 設定 > ファイルリストパネル shows it at the left with the
# folder of the last run; a file chosen with the arrow keys and Enter opens in a tab; another,
# deleted with Del and confirmed, lands in the desktop's trash with its note.

site=$E2E_TMP/site
mkdir -p "$site/img" "$ORVANE_SETTINGS_DIR"
printf 'hello\r\n' > "$site/a.txt"
printf 'old\r\n' > "$site/old.txt"
cat > "$ORVANE_SETTINGS_DIR/orvane.ini" <<EOT
[FileList]
Directory=$site
EOT

start_app
key alt+c
key d
grab_window "$ARTIFACTS/file_list.png"
# The tree has the keyboard: the folder img, then a.txt and old.txt.
key Home Down Return
expect_soon "a.txt opened in a tab" 'xdotool getwindowname "$WINDOW"' "a.txt - Orvane"
key ctrl+a ctrl+c
expect_eq "the document's text" "$(clipboard)" "hello"

# Back in the panel (the command hides it, the next shows it with the keyboard again).
key alt+c
key d
key alt+c
key d
key End Delete
wait_window_named '^Orvane$' >/dev/null
key alt+y
expect_soon "old.txt left the folder" '[ -e "$site/old.txt" ] && echo there || echo gone' "gone"
trash=$XDG_DATA_HOME/Trash
expect_eq "old.txt is in the trash" "$(cat "$trash/files/old.txt")" "$(printf 'old\r')"
grep -q "^Path=$site/old.txt\$" "$trash/info/old.txt.trashinfo" || fail "no note for old.txt: $(cat "$trash/info/old.txt.trashinfo" 2>&1)"
grep -q '^DeletionDate=....-..-..T..:..:..$' "$trash/info/old.txt.trashinfo" || fail "no deletion date"

# The folder shown is kept for the next start. (Without a window manager the keyboard goes back
# to the window by hand after a box.)
xdotool windowfocus --sync "$WINDOW"
key alt+f
key x
wait_exit
expect_eq "the folder kept" "$(ini_value FileList Directory)" "$site"
