# Giving a command a key as a user does: 設定 > キー割り当て through the mnemonics, &Ctrl checked,
# the key found by typing its name in the key list, the command chosen with the arrow keys and
# Enter (which also confirms the dialog). The key works at once and is in orvane.ini.

start_app
key alt+c
key k
DIALOG=$(wait_window_named '^キー割り当て$')
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || true
settle
key alt+c            # &Ctrl: the key list now holds Ctrl+F1 … Ctrl+Enter
key Tab Tab Tab      # from the check box to the key list
type_text "Ctrl+F12"
key Tab Tab          # past the categories (ヘルプ, where F1 showed 「Orvane ヘルプ」) to the commands
key Down             # from （なし） to バージョン情報
key Return
xdotool windowfocus --sync "$WINDOW"
settle
expect_soon "the key saved" 'ini_value Orvane "Actions[actAbout].ShortCut"' "Ctrl+F12"
expect_eq "the other keys stay" "$(ini_value Orvane "Actions[actSave].ShortCut")" "Ctrl+S"

key ctrl+F12
ABOUT=$(wait_window_named '^バージョン情報$')
[ -n "$ABOUT" ] || fail "Ctrl+F12 did not open the version box"
