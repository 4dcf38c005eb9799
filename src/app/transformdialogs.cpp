// The small dialogs of the text commands.
#include "app/transformdialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <charconv>

namespace orvane {
namespace {

// OK and キャンセル, OK the default button.
QDialogButtonBox* OkCancel(QDialog& Dialog) {
    // The box is parented to Dialog, so it goes with it; accepted and rejected end exec with
    // QDialog::Accepted or the rejected result, which the Show functions test.
    auto* buttons = new QDialogButtonBox(&Dialog);
    // As the default button, OK is what Enter presses.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    return buttons;
}

// A group of radio buttons, the first checked.
QGroupBox* RadioGroup(const QString& Title, std::initializer_list<const char*> Captions, QButtonGroup*& Group,
                      QWidget* Parent) {
    auto* box = new QGroupBox(Title, Parent);
    auto* layout = new QVBoxLayout(box);
    // Button ids run 0, 1, 2 in caption order; callers cast checkedId straight to an enum, so the
    // captions must be listed in the enum's order.
    Group = new QButtonGroup(box);
    int id = 0;
    for (const char* caption : Captions) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), box);
        // Checking the first button makes checkedId 0 from the start rather than -1.
        button->setChecked(id == 0);
        Group->addButton(button, id++);
        layout->addWidget(button);
    }
    return box;
}

}  // namespace

std::optional<TInsertChoice> ShowInsertDialog(QWidget* Parent) {
    QDialog dialog(Parent);
    dialog.setObjectName(QStringLiteral("InsertDialog"));
    dialog.setWindowTitle(QStringLiteral("文字列挿入"));
    // The form has no parent until it is added to the dialog's layout below.
    auto* form = new QFormLayout;
    auto* text = new QComboBox(&dialog);
    text->setObjectName(QStringLiteral("Text"));
    text->setEditable(true);
    text->addItems({QStringLiteral("-"), QStringLiteral("="), QStringLiteral("/"), QStringLiteral("#"),
                    QStringLiteral("*"), QStringLiteral("~"), QStringLiteral("_")});
    text->setCurrentText(QStringLiteral("-"));
    auto* count = new QSpinBox(&dialog);
    count->setObjectName(QStringLiteral("Count"));
    // Same range and default as TInsertChoice: 1 to 500, starting at 80.
    count->setRange(1, 500);
    count->setValue(80);
    auto* textLabel = new QLabel(QStringLiteral("挿入する文字(&S):"), &dialog);
    textLabel->setBuddy(text);
    auto* countLabel = new QLabel(QStringLiteral("挿入する数(&T):"), &dialog);
    countLabel->setBuddy(count);
    form->addRow(textLabel, text);
    form->addRow(countLabel, count);
    QButtonGroup* breaks = nullptr;
    // Captions in TRepeatBreak order: None, AtEnd, EachOne; for example 一つ毎に付加する has id 2 and
    // becomes EachOne.
    QGroupBox* group = RadioGroup(QStringLiteral("改行(&R)"), {"(なし)", "最後に付加する", "一つ毎に付加する"}, breaks, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addWidget(OkCancel(dialog));
    text->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    TInsertChoice choice;
    // toStdString gives UTF-8, the encoding TInsertChoice::Text holds.
    choice.Text = text->currentText().toStdString();
    choice.Count = count->value();
    // std::max maps a checkedId of -1 (no button checked) to 0, that is TRepeatBreak::None.
    choice.Break = static_cast<TRepeatBreak>(std::max(breaks->checkedId(), 0));
    return choice;
}

std::optional<TBreakAtChoice> ShowBreakAtDialog(QWidget* Parent) {
    QDialog dialog(Parent);
    dialog.setObjectName(QStringLiteral("BreakAtDialog"));
    dialog.setWindowTitle(QStringLiteral("指定文字列で改行"));
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("Text"));
    // Caps the entry at 30 characters, the limit TBreakAtChoice describes.
    edit->setMaxLength(30);
    auto* label = new QLabel(QStringLiteral("文字列(&S):"), &dialog);
    label->setBuddy(edit);
    QButtonGroup* where = nullptr;
    // Captions in TBreakAt order: Replace, Before, After.
    QGroupBox* group = RadioGroup(QStringLiteral("改行する位置"),
                                  {"文字列を改行に置き換える(&R)", "文字列の前で改行する(&F)", "文字列の後で改行する(&T)"},
                                  where, &dialog);
    QDialogButtonBox* buttons = OkCancel(dialog);
    QPushButton* ok = nullptr;
    // The OK button is found by its role so that refresh can enable and disable it.
    for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) ok = qobject_cast<QPushButton*>(b);
    TBreakAtChoice choice;
    // refresh copies the entry into choice.Text on each edit and enables OK only while CanAccept
    // holds, that is while the text is not empty.
    auto refresh = [&] {
        choice.Text = edit->text().toStdString();
        if (ok) ok->setEnabled(choice.CanAccept());
    };
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, refresh);
    // Run once before exec so that OK starts disabled for the empty entry.
    refresh();
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(group);
    layout->addWidget(buttons);
    edit->setFocus();
    // The CanAccept test also returns nothing for empty text, however the dialog was accepted.
    if (dialog.exec() != QDialog::Accepted || !choice.CanAccept()) return std::nullopt;
    // The direction is read only after exec; -1 is mapped to Replace.
    choice.Where = static_cast<TBreakAt>(std::max(where->checkedId(), 0));
    return choice;
}

// Only spaces are trimmed, not tabs.
int JumpTarget(std::string_view Entry, int Shown) {
    while (!Entry.empty() && Entry.front() == ' ') Entry.remove_prefix(1);
    while (!Entry.empty() && Entry.back() == ' ') Entry.remove_suffix(1);
    int value = 0;
    // from_chars takes an optional leading '-' but not '+'. " 42 " gives 42; "4a" stops before 'a'
    // and gives Shown; a number too big for int gives an error and Shown. The value is not checked
    // against the line count here.
    const auto [end, error] = std::from_chars(Entry.data(), Entry.data() + Entry.size(), value);
    // The empty test makes an entry of only spaces give Shown.
    if (error != std::errc() || end != Entry.data() + Entry.size() || Entry.empty()) return Shown;
    return value;
}

std::optional<int> ShowJumpDialog(QWidget* Parent, int Line, int LineCount) {
    QDialog dialog(Parent);
    dialog.setObjectName(QStringLiteral("JumpDialog"));
    dialog.setWindowTitle(QStringLiteral("指定行へ移動"));
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(QStringLiteral("Line"));
    combo->setEditable(true);
    // The current line is preselected, so typing replaces it.
    combo->setCurrentText(QString::number(Line));
    combo->lineEdit()->selectAll();
    auto* label = new QLabel(QStringLiteral("移動先の行番号(&E):"), &dialog);
    label->setBuddy(combo);
    // Shows the total, for example "/ 120行".
    auto* count = new QLabel(QStringLiteral("/ %1行").arg(LineCount), &dialog);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(combo, 1);
    row->addWidget(count);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(OkCancel(dialog));
    combo->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An entry that is not a number gives back the line the dialog opened with.
    return JumpTarget(combo->currentText().toStdString(), Line);
}

}  // namespace orvane
