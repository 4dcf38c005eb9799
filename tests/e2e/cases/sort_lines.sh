# Sorting lines as a user does: lines selected with Shift+Down, 特殊 > 並べ替え through the
# mnemonics, saved; then undone once and saved again: the file is back byte for byte.

FILE=$E2E_TMP/fruits.txt
# pear, Apple, みかん, banana, いちご, and a last line that is not selected; Shift_JIS, CR LF.
printf 'pear\r\nApple\r\nみかん\r\nbanana\r\nいちご\r\nzzz last\r\n' | iconv -f UTF-8 -t CP932 > "$FILE"
cp "$FILE" "$E2E_TMP/original.txt"
printf 'Apple\r\nbanana\r\npear\r\nいちご\r\nみかん\r\nzzz last\r\n' | iconv -f UTF-8 -t CP932 > "$E2E_TMP/sorted.txt"

start_app "$FILE"
key ctrl+Home
key shift+Down shift+Down shift+Down shift+Down shift+Down
# 特殊(&S) is the first menu with S; its 並べ替え(&S).
key alt+s
key s
key ctrl+s
expect_soon "the five lines sorted" 'cmp -s "$FILE" "$E2E_TMP/sorted.txt" && echo sorted' "sorted"
grab_window "$ARTIFACTS/sort_lines.png"

key ctrl+z
key ctrl+s
expect_soon "one undo gives the bytes back" 'cmp -s "$FILE" "$E2E_TMP/original.txt" && echo same' "same"
