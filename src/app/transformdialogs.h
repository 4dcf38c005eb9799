// The small dialogs of the text commands: 文字列挿入, 指定行へ移動 and 指定文字列で改行. Their values
// are plain structs; the widgets only show and return them.
#pragma once

#include "app/transform.h"

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace orvane {

// 文字列挿入: the text, how many times, and where line breaks go.
struct TInsertChoice {
    std::string Text = "-";  // UTF-8
    int Count = 80;          // 1 … 500
    TRepeatBreak Break = TRepeatBreak::None;
};
std::optional<TInsertChoice> ShowInsertDialog(QWidget* Parent);

// 指定文字列で改行: the string (at most 30 characters; OK only while it is not empty) and where the
// line break goes.
struct TBreakAtChoice {
    std::string Text;  // UTF-8
    TBreakAt Where = TBreakAt::Replace;
    bool CanAccept() const noexcept { return !Text.empty(); }
};
std::optional<TBreakAtChoice> ShowBreakAtDialog(QWidget* Parent);

// 指定行へ移動: the line entered (1-based), the shown line when the entry is not a number.
int JumpTarget(std::string_view Entry, int Shown);
std::optional<int> ShowJumpDialog(QWidget* Parent, int Line, int LineCount);

}  // namespace orvane
