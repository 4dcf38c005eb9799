// The key assignment dialog.
#include "app/keydialog.h"

#include "app/commands.h"
#include "app/mainwindow.h"
#include "files/inifile.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <filesystem>

namespace orvane {
namespace {

// QString::fromStdString reads the bytes as UTF-8, the form the captions and questions are kept
// in.
QString Text(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

// The dialog keeps no state of its own: each widget event calls Config and then redraws the lists
// from it. IconOf maps a command index to its icon and may be empty.
TKeyConfigDialog::TKeyConfigDialog(TKeyConfig& Config, std::function<QIcon(int)> IconOf, QWidget* Parent)
    : QDialog(Parent), FConfig(Config), FIconOf(std::move(IconOf)) {
    setObjectName(QStringLiteral("KeyConfigDialog"));
    setWindowTitle(QStringLiteral("キー割り当て"));
    FCtrl = new QCheckBox(QStringLiteral("&Ctrl"), this);
    FShift = new QCheckBox(QStringLiteral("&Shift"), this);
    FAlt = new QCheckBox(QStringLiteral("&Alt"), this);
    FKeys = new QListWidget(this);
    FKeys->setObjectName(QStringLiteral("lstShortCuts"));
    FCategories = new QComboBox(this);
    FCategories->setObjectName(QStringLiteral("cmbCategories"));
    // Items are added in Categories order, so a combo index is a category index.
    for (const std::string& c : FConfig.Categories()) FCategories->addItem(Text(c));
    FCommands = new QListWidget(this);
    FCommands->setObjectName(QStringLiteral("lstActions"));
    FCommands->setIconSize(QSize(16, 16));
    // A transparent picture of the list's icon size, used for rows that have no icon.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    FBlankIcon = QIcon(blank);
    FCommands->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("ファイルタイプ別の設定 - ルーラーの表示...")) + 48);

    auto* modifiers = new QHBoxLayout;
    modifiers->addWidget(FCtrl);
    modifiers->addWidget(FShift);
    modifiers->addWidget(FAlt);
    modifiers->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(modifiers);
    left->addWidget(FKeys, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(FCategories);
    right->addWidget(FCommands, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 2);
    lists->addLayout(right, 3);

    auto* reset = new QPushButton(QStringLiteral("標準に戻す"), this);
    reset->setObjectName(QStringLiteral("btnDefault"));
    auto* resetAll = new QPushButton(QStringLiteral("すべて標準に戻す"), this);
    resetAll->setObjectName(QStringLiteral("btnDefaultAll"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(reset);
    bottom->addWidget(resetAll);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    resize(560, 420);

    // Any checkbox rebuilds the key list from the state of all three.
    for (QCheckBox* box : {FCtrl, FShift, FAlt}) connect(box, &QCheckBox::toggled, this, [this] { ModifiersChanged(); });
    // A negative row means no current item and is ignored.
    connect(FKeys, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (Row < 0) return;
        FConfig.SelectKey(Row);
        RefreshCommands();
    });
    // SetCategory puts the row back to the none row, which the redraw then shows.
    connect(FCategories, &QComboBox::currentIndexChanged, this, [this](int Index) {
        FConfig.SetCategory(Index);
        RefreshCommands();
    });
    // A click (or Enter) gives the selected key to the command; moving through the list does not.
    connect(FCommands, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) { CommandChosen(Item); });
    connect(FCommands, &QListWidget::itemActivated, this, [this](QListWidgetItem* Item) { CommandChosen(Item); });
    connect(reset, &QPushButton::clicked, this, [this] {
        FConfig.ResetKey();
        RefreshCommands();
    });
    connect(resetAll, &QPushButton::clicked, this, [this] {
        // ResetAll is only run after the user confirms with OK.
        if (Ask(this, TKeyConfig::kResetAllQuestion, TQuestion::OkCancel) != TAnswer::Ok) return;
        FConfig.ResetAll();
        RefreshCommands();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The first key is already selected by the TKeyConfig constructor; this shows it and its
    // holder.
    RefreshKeys();
    FKeys->setFocus();
}

void TKeyConfigDialog::ModifiersChanged() {
    FConfig.SetModifiers(FCtrl->isChecked(), FShift->isChecked(), FAlt->isChecked());
    RefreshKeys();
}

void TKeyConfigDialog::RefreshKeys() {
    // Signals are blocked so that setting the current row does not run SelectKey a second time;
    // SelectKey resets the row to the none row, so a second run could only repeat or undo the
    // first.
    const QSignalBlocker block(FKeys);
    FKeys->clear();
    for (TShortCut key : FConfig.Keys()) FKeys->addItem(Text(ShortCutToText(key)));
    FKeys->setCurrentRow(FConfig.Key());
    RefreshCommands();
}

void TKeyConfigDialog::RefreshCommands() {
    {
        // Blocked because a signal would run SetCategory, which would put the row back to the none
        // row before it is shown.
        const QSignalBlocker block(FCategories);
        FCategories->setCurrentIndex(FConfig.Category());
    }
    const QSignalBlocker block(FCommands);
    FCommands->clear();
    const std::vector<int>& rows = FConfig.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QListWidgetItem(Text(FConfig.RowText(int(i))), FCommands);
        // The none row and commands that have no icon get the blank picture instead.
        QIcon icon = rows[i] != TKeyConfig::kNone && FIconOf ? FIconOf(rows[i]) : QIcon();
        // A blank picture keeps the captions of commands without an icon in line with the others.
        item->setIcon(icon.isNull() ? FBlankIcon : icon);
    }
    FCommands->setCurrentRow(FConfig.Row());
}

void TKeyConfigDialog::CommandChosen(QListWidgetItem* Item) {
    const int row = FCommands->row(Item);
    if (row < 0) return;
    // On a refusal SelectRow has already moved back to the holder's row, and the redraw below
    // shows it; No is the default answer.
    FConfig.SelectRow(row, [this](const std::string& Question) {
        return Ask(this, Question, TQuestion::YesNoDefaultNo) == TAnswer::Yes;
    });
    RefreshCommands();
}

void RunKeyConfig(TForm1& Window) {
    // Working on a copy means a cancelled dialog leaves the window's shortcuts as they were.
    TKeyConfig config(Window.ShortCuts(), DefaultShortCuts());
    const auto table = CommandTable();
    // The lambda holds table and Window by reference; it is only called while the dialog, which
    // lives in this scope, is open.
    TKeyConfigDialog dialog(config, [&](int Index) {
        const QAction* a = Window.Action(table[std::size_t(Index)].Name);
        return a ? a->icon() : QIcon();
    }, &Window);
    if (dialog.exec() != QDialog::Accepted) return;
    // Applied before saving, so the new keys work for this run even when the file cannot be
    // written.
    Window.SetShortCuts(config.Result());
    const std::string file = Window.SettingsFileName();
    // Without a settings file the assignment lasts for this run only.
    if (file.empty()) return;
    try {
        // The folder is made first because the file is written inside it.
        std::filesystem::create_directories(Window.SettingsFolder());
        TIniFile ini(file);
        WriteAssignedShortCuts(ini, Window.ShortCuts());
        ini.UpdateFile();
    } catch (const std::exception& e) {
        // The keys work for this run; the message says they will not come back.
        ShowErrorMessage(&Window, std::string("キー割り当てを保存できませんでした。\n") + e.what());
    }
}

}  // namespace orvane
