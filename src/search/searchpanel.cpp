// The search panel.
#include "search/searchpanel.h"

#include "search/regexsearch.h"
#include "search/replaceselection.h"

#include "files/unicode.h"
#include "platform/questions.h"
#include "widgets/editor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>

namespace orvane {

namespace {

// Both conversions pass no character map and no counts. RefreshFromSettings relies on this plain
// round trip to decide whether the typed text still stands for the stored value.
QString FromSjis(const std::string& S) { return QString::fromStdString(SjisToUtf8(S, nullptr, nullptr)); }
std::string ToSjis(const QString& S) { return Utf8ToSjis(S.toStdString(), nullptr, nullptr); }

// Signals are blocked while the box is cleared and refilled, so no change handler sees the passing
// states. The edit text is set after the items; otherwise the box would show the first history
// entry instead of Value.
void Fill(QComboBox* Box, const TStringList& History, const QString& Value) {
    Box->blockSignals(true);
    Box->clear();
    for (int i = 0; i < History.Count(); ++i) Box->addItem(FromSjis(History.Strings(i)));
    Box->setEditText(Value);
    Box->blockSignals(false);
}

// The status line of a search that went on from the other end of the text.
QString WrappedText(bool Down) {
    return Down ? QStringLiteral("末尾まで検索したので、先頭から検索しました")
                : QStringLiteral("先頭まで検索したので、末尾から検索しました");
}

// Entry t belongs to target value t: the target actions cast their index straight to
// TSearchTarget, and SearchFiles treats 0 and 1 as the edited file and the open files, and
// anything else as the folder.
constexpr const char* kTargetCaptions[] = {"編集中のファイル(&E)", "開いているファイル(&O)", "指定フォルダ内(&F)"};
constexpr const char* kTargetHints[] = {"現在編集中のひとつのファイルから検索します", "開いているすべてのファイルから検索します",
                                        "指定フォルダ内のファイルから検索します"};

}  // namespace

// Builds the panel: two tool bars above the results tree. RefreshFromSettings must run last, after
// CreateToolBar has made every action and box it writes to.
TSearchResultsForm::TSearchResultsForm(ISearchHost& Host, TSearchProperties& Properties, QWidget* Parent)
    : QDockWidget(QStringLiteral("検索結果"), Parent), FHost(Host), FProperties(Properties) {
    setObjectName(QStringLiteral("SearchResultsForm"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(body);
    auto* bar2 = new QToolBar(body);
    bar->setIconSize(QSize(16, 16));
    bar2->setIconSize(QSize(16, 16));
    layout->addWidget(bar);
    layout->addWidget(bar2);
    FModel = new TSearchResultsModel(this);
    FTree = new QTreeView(body);
    FTree->setModel(FModel);
    FTree->setItemDelegate(new THitDelegate(FTree));
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    // Uniform row heights keep a view with very many rows quick.
    FTree->setUniformRowHeights(true);  // rows of one height: a million rows stay quick
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setExpandsOnDoubleClick(true);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTree, 1);
    // The tree is filtered too, so the option keys and Escape also work while the results list has
    // the focus.
    FTree->installEventFilter(this);
    setWidget(body);
    CreateToolBar(bar, bar2);

    // Double-clicking a text row also expands or collapses it. OpenHit does nothing there, because
    // HitAt finds no hit for such a row.
    connect(FTree, &QTreeView::doubleClicked, this, [this](const QModelIndex& Index) { OpenHit(Index); });
    connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("検索結果の消去(&C)"), this, [this] { ClearResults(); });
        menu.addAction(QStringLiteral("すべて折り畳む(&O)"), FTree, &QTreeView::collapseAll);
        menu.addSeparator();
        // The menu is built anew for each request, so the caption follows the dock's floating
        // state at that moment.
        menu.addAction(isFloating() ? QStringLiteral("メインフォームにドック(&D)") : QStringLiteral("フロート(&D)"), this,
                       [this] { setFloating(!isFloating()); });
        menu.addAction(QStringLiteral("閉じる(&L)"), this, &QWidget::close);
        menu.exec(FTree->viewport()->mapToGlobal(At));
    });
    // A text with one hit shows collapsed, one with more expanded.
    connect(FModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& Parent, int First, int Last) {
        // Only top-level rows are texts; rows inserted under a text are its hits and are skipped.
        if (Parent.isValid()) return;
        for (int r = First; r <= Last; ++r)
            if (FModel->Text(std::size_t(r)).Hits.size() > 1) FTree->setExpanded(FModel->index(r, 0), true);
    });
    // Folder-search hits come from the worker thread into FPending. This timer moves them into the
    // model on the GUI thread every 50 ms while a search runs.
    FDrainTimer = new QTimer(this);
    FDrainTimer->setInterval(50);
    connect(FDrainTimer, &QTimer::timeout, this, &TSearchResultsForm::DrainResults);
    RefreshFromSettings();
}

// Cancel comes before join so that a running folder search stops and join returns. Join must
// happen before the std::thread is destroyed, since destroying a joinable thread terminates the
// program, and the worker also uses this form.
TSearchResultsForm::~TSearchResultsForm() {
    if (FSearch) FSearch->Cancel();
    if (FWorker) FWorker->join();
}

// Makes a checkable option button. Its state goes to FProperties through the bit number of Option.
// The pair is kept in FOptionToggles, so RefreshFromSettings can set the check back from the
// settings.
QAction* TSearchResultsForm::Toggle(QToolBar* Bar, const QString& Caption, TSearchOptions Option, const QString& Key) {
    QAction* a = Bar->addAction(Caption);
    a->setCheckable(true);
    a->setToolTip(Caption + (Key.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Key)));
    // No shortcut of the action: the window has commands on the same keys (Ctrl+S, Ctrl+K), and
    // two shortcuts on one key fire neither. The panel's own widgets claim the key instead.
    if (!Key.isEmpty()) FToggleKeys.emplace_back(QKeySequence(Key), a);
    connect(a, &QAction::toggled, this, [this, Option](bool On) { FProperties.SetOption(OptionBit(Option), On); });
    FOptionToggles.emplace_back(a, Option);
    return a;
}

void TSearchResultsForm::CreateToolBar(QToolBar* Bar, QToolBar* Bar2) {
    FSearchBox = new QComboBox(Bar);
    FSearchBox->setEditable(true);
    FSearchBox->setMinimumWidth(200);
    FSearchBox->setInsertPolicy(QComboBox::NoInsert);
    FSearchBox->setToolTip(QStringLiteral("検索する文字列 (Enter: 次を検索, Shift+Enter: 前を検索, Ctrl+Enter: ファイル検索)"));
    Bar->addWidget(FSearchBox);
    FSearchBox->installEventFilter(this);  // the box has the focus and hands keys to its line edit
    Bar->addAction(QStringLiteral("次を検索"), this, [this] { FindNext(true); });
    Bar->addAction(QStringLiteral("前を検索"), this, [this] { FindNext(false); });
    Bar->addAction(QStringLiteral("ファイル検索"), this, [this] { SearchFiles(); });
    Bar->addSeparator();
    // What the pattern is comes first: a regular expression changes which options apply.
    FRegExpToggle = Toggle(Bar, QStringLiteral("正規表現"), soRegExp, QStringLiteral("Ctrl+E"));
    // The regular-expression toggle changes which other toggles apply, so they are re-evaluated on
    // each change of it, and again at the end of RefreshFromSettings.
    connect(FRegExpToggle, &QAction::toggled, this, [this] { UpdateRegExpToggles(); });
    FFromStart = Bar->addAction(QStringLiteral("先頭から"));
    FFromStart->setCheckable(true);
    FFromStart->setToolTip(QStringLiteral("検索範囲の先頭から検索する"));
    // The button means "from the start", so FromCursor holds its inverse.
    connect(FFromStart, &QAction::toggled, this, [this](bool On) { FProperties.FromCursor = !On; });
    FSelectedOnly = Bar->addAction(QStringLiteral("選択範囲のみ"));
    FSelectedOnly->setCheckable(true);
    FSelectedOnly->setToolTip(QStringLiteral("選択範囲のみ検索する"));
    connect(FSelectedOnly, &QAction::toggled, this, [this](bool On) { FProperties.SelectedOnly = On; });
    Toggle(Bar, QStringLiteral("単語単位で探す"), soWholeWord, QStringLiteral("Ctrl+W"));
    Toggle(Bar, QStringLiteral("大文字と小文字を区別する"), soMatchCase, QStringLiteral("Ctrl+M"));
    Toggle(Bar, QStringLiteral("改行を無視する"), soIncludeCRLF, QStringLiteral("Ctrl+R"));
    Toggle(Bar, QStringLiteral("半角スペースを無視する"), soIncludeSpace, QStringLiteral("Ctrl+S"));
    Toggle(Bar, QStringLiteral("全角／半角を区別しない"), soNoMatchZenkaku, QStringLiteral("Ctrl+K"));

    FReplaceBox = new QComboBox(Bar2);
    FReplaceBox->setEditable(true);
    FReplaceBox->setMinimumWidth(200);
    FReplaceBox->setInsertPolicy(QComboBox::NoInsert);
    FReplaceBox->setToolTip(QStringLiteral("置き換える文字列 (Enter: 置換)"));
    Bar2->addWidget(FReplaceBox);
    FReplaceBox->installEventFilter(this);
    QWidget::setTabOrder(FSearchBox, FReplaceBox);  // Tab goes from the search to the replace box
    // Both buttons only set soReplaceAll and then call Replace, which reads the option back from
    // FProperties.
    Bar2->addAction(QStringLiteral("置換"), this, [this] {
        FProperties.SetOption(OptionBit(soReplaceAll), false);
        Replace();
    });
    Bar2->addAction(QStringLiteral("すべて置換"), this, [this] {
        FProperties.SetOption(OptionBit(soReplaceAll), true);
        Replace();
    });
    Toggle(Bar2, QStringLiteral("置き換えの確認"), soReplaceConfirm, QString());
    Bar2->addSeparator();

    auto* targets = new QMenu(this);
    auto* group = new QActionGroup(this);
    // The action group makes the three targets exclusive. Their handlers use triggered, not
    // toggled, so the setChecked in RefreshFromSettings never writes back to the settings.
    for (int t = 0; t < 3; ++t) {
        FTargets[t] = targets->addAction(QString::fromUtf8(kTargetCaptions[t]));
        FTargets[t]->setCheckable(true);
        FTargets[t]->setToolTip(QString::fromUtf8(kTargetHints[t]));
        group->addAction(FTargets[t]);
        connect(FTargets[t], &QAction::triggered, this, [this, t] {
            FProperties.Target = TSearchTarget(t);
            RefreshFromSettings();
        });
    }
    FTargetButton = new QToolButton(Bar2);
    FTargetButton->setMenu(targets);
    FTargetButton->setPopupMode(QToolButton::MenuButtonPopup);
    FTargetButton->setToolTip(QStringLiteral("検索対象|ファイル検索の対象を変更します"));
    // A click on the button's main part cycles the target. For example, the folder target (2)
    // becomes (2 + 1) % 3 = 0, the edited file.
    connect(FTargetButton, &QToolButton::clicked, this, [this] {
        FProperties.Target = TSearchTarget((int(FProperties.Target) + 1) % 3);
        RefreshFromSettings();
    });
    Bar2->addWidget(FTargetButton);

    auto* folders = new QMenu(this);
    // Uses the folder of the active document's file, with a trailing "/". A document without a
    // file name leaves the folder as it is.
    folders->addAction(QStringLiteral("編集中のファイルのフォルダ(&E)"), this, [this] {
        const QString name = FHost.ActiveDocument().FileName;
        if (name.isEmpty()) return;
        FProperties.Folder = QFileInfo(name).absolutePath().toStdString() + "/";
        RefreshFromSettings();
    });
    QAction* other = folders->addAction(QStringLiteral("その他のフォルダ(&O)..."), this, [this] { ChooseFolder(); });
    FFolderButton = new QToolButton(Bar2);
    FFolderButton->setMenu(folders);
    // With the chooser as default action, a click on the button's main part opens the folder
    // dialog; the arrow opens the menu.
    FFolderButton->setDefaultAction(other);
    FFolderButton->setText(QStringLiteral("検索フォルダ"));
    FFolderButton->setPopupMode(QToolButton::MenuButtonPopup);
    Bar2->addWidget(FFolderButton);
    Bar2->addAction(QStringLiteral("フィルタ"), this, [this] { ChooseFilter(); })
        ->setToolTip(QStringLiteral("フィルタ|検索対象とするファイルのフィルタを指定します"));
    FSubFolder = Bar2->addAction(QStringLiteral("サブフォルダを含める"));
    FSubFolder->setCheckable(true);
    FSubFolder->setToolTip(QStringLiteral("サブフォルダを含める|検索対象のフォルダにサブフォルダを含めます"));
    connect(FSubFolder, &QAction::toggled, this, [this](bool On) { FProperties.SubFolder = On; });
}

void TSearchResultsForm::RefreshFromSettings() {
    // The boxes keep the typed text while it is the value: the settings' code page 932 cannot
    // hold every character of it.
    if (ToSjis(FSearchText) != FProperties.SearchValue) FSearchText = FromSjis(FProperties.SearchValue);
    if (ToSjis(FReplaceText) != FProperties.ReplaceValue) FReplaceText = FromSjis(FProperties.ReplaceValue);
    Fill(FSearchBox, FProperties.SearchHistory(), FSearchText);
    Fill(FReplaceBox, FProperties.ReplaceHistory(), FReplaceText);
    // The blockers keep the toggled handlers from writing the same values back into FProperties
    // while the checks are set.
    const QSignalBlocker b1(FFromStart), b2(FSelectedOnly), b3(FSubFolder);
    FFromStart->setChecked(!FProperties.FromCursor);
    FSelectedOnly->setChecked(FProperties.SelectedOnly);
    for (auto& [action, option] : FOptionToggles) {
        const QSignalBlocker block(action);
        action->setChecked(FProperties.Options & option);
    }
    // The clamp keeps a target read from the settings inside the three actions. For example, 5
    // becomes 2 and -1 becomes 0.
    const int target = std::clamp(int(FProperties.Target), 0, 2);
    FTargets[target]->setChecked(true);
    // The '&' marks the menu mnemonic; it is removed for the button's text.
    FTargetButton->setText(FTargets[target]->text().remove(QLatin1Char('&')));
    QString hint = QStringLiteral("検索フォルダ|ファイル検索の対象となるフォルダを指定します");
    // The tooltip's parts are separated by '|'; the chosen folder, when there is one, is added as
    // the last part.
    if (!FProperties.Folder.empty()) hint += QStringLiteral("|") + QString::fromStdString(FProperties.Folder);
    FFolderButton->setToolTip(hint);
    FSubFolder->setChecked(FProperties.SubFolder);
    UpdateRegExpToggles();
}

void TSearchResultsForm::ClearResults() {
    FModel->Clear();
}

// Reads the box into FSearchText and the settings. It then refills the box, because adding to the
// history can change its entries.
void TSearchResultsForm::TakeSearchValue() {
    FSearchText = FSearchBox->currentText();
    FProperties.SearchValue = ToSjis(FSearchText);
    FProperties.AddSearchHistory();
    Fill(FSearchBox, FProperties.SearchHistory(), FSearchText);
}

void TSearchResultsForm::TakeReplaceValue() {
    FReplaceText = FReplaceBox->currentText();
    FProperties.ReplaceValue = ToSjis(FReplaceText);
    FProperties.AddReplaceHistory();
    Fill(FReplaceBox, FProperties.ReplaceHistory(), FReplaceText);
}

void TSearchResultsForm::SetSearchText(const QString& Text) {
    FSearchText = Text;
    FProperties.SearchValue = ToSjis(Text);
    RefreshFromSettings();
}

// The text as typed, in UTF-8, for the messages shown to the user.
std::string TSearchResultsForm::SearchValueUtf8() const { return FSearchText.toStdString(); }

// Converts Text to the document's encoding in Out. Only Keep lets new codes for characters outside
// the code page enter the document's own map. It returns false, after telling the user, when any
// character was invalid or lost; Out is still overwritten then.
bool TSearchResultsForm::InDocument(TEditor& Editor, const QString& Text, bool Keep, std::string& Out) {
    // Characters outside the code page go through the document's map: the pattern through a
    // copy (it never needs new codes: the text has none of them), the replacement through the
    // map itself, so that its new characters are saved as themselves.
    TCharMap* map = Editor.CharMap();
    std::optional<TCharMap> copy;
    // The copy lives in the optional, so the document's map is left untouched when Keep is false.
    if (map && !Keep) map = &copy.emplace(*map);
    TCodeCounts counts;
    Out = Utf8ToSjis(Text.toStdString(), map, &counts);
    if (counts.Invalid == 0 && counts.Lost == 0) return true;
    std::string message(1, '"');
    message += Text.toStdString();
    message += "\" には、この文書で扱えない文字が含まれています。";
    Inform(this, message);
    return false;
}

// The box is taken into the settings and history first, so even a search that cannot run records
// the value.
bool TSearchResultsForm::FindNext(bool Down) {
    TakeSearchValue();
    FProperties.SetOption(OptionBit(soDown), Down);
    TEditor* editor = FHost.ActiveDocument().Editor;
    std::string pattern;
    // The pattern is converted for the active editor's map; an empty value, no editor or an
    // unconvertible character ends here.
    if (!editor || FProperties.SearchValue.empty() || !InDocument(*editor, FSearchText, false, pattern)) return false;
    FRegExpTold = false;  // a problem of a regular expression is told once, without the not-found box
    if (FProperties.SelectedOnly && editor->Selected()) {
        // Inside the selection, which becomes the hit; from the caret or the start plays no part.
        if (RegExpOn() ? FindRegExpInSelection(*editor, pattern) : editor->FindInSelection(pattern, FProperties.Options))
            return true;
        if (!FRegExpTold) Inform(this, "選択範囲内に、検索文字列 \"" + SearchValueUtf8() + "\" は見つかりましぇん。");
        return false;
    }
    // "From the start" applies once. Afterwards FromCursor is set again and the panel refreshed,
    // so the next search goes on from the caret and the button shows unchecked.
    if (!FProperties.FromCursor) {
        // From the start of the text (searching up: its end), once.
        editor->DropSelection();
        // SetSelStart takes an int, so the end of a text longer than 0x7FFFFFFF bytes is clamped
        // to 2147483647.
        editor->SetSelStart(Down ? 0 : int(std::min<std::size_t>(editor->Document().GetTextLen(), 0x7FFFFFFF)));
        FProperties.FromCursor = true;
        RefreshFromSettings();
    }
    const bool found = FindInEditor(*editor, pattern);
    // FRegExpTold is set by the regular-expression path when it has already told the user; then no
    // second box is shown.
    if (!found && !FRegExpTold) Inform(this, "検索文字列 \"" + SearchValueUtf8() + "\" は見つかりましぇん。");
    return found;
}

// Repeats the last search from the caret without reading the box. It also clears SelectedOnly and
// sets FromCursor in the settings, and those changes remain after the call.
bool TSearchResultsForm::FindAgain(bool Down) {
    TEditor* editor = FHost.ActiveDocument().Editor;
    std::string pattern;
    if (FProperties.SearchValue.empty() || !editor || !InDocument(*editor, FSearchText, false, pattern)) return false;
    FProperties.SelectedOnly = false;
    FProperties.FromCursor = true;
    FProperties.SetOption(OptionBit(soDown), Down);
    return FindInEditor(*editor, pattern);
}

// A wrapped hit still counts as found; only the status line tells that the search went on from the
// other end.
bool TSearchResultsForm::FindInEditor(TEditor& Editor, const std::string& Pattern) {
    if (RegExpOn()) return FindRegExpInEditor(Editor, Pattern);
    const bool down = FProperties.Options & soDown;
    switch (Editor.FindNextHit(Pattern, FProperties.Options)) {
        case TEditorController::TFindResult::NotFound: return false;
        case TEditorController::TFindResult::Wrapped:
            emit StatusMessage(WrappedText(down));
            break;
        case TEditorController::TFindResult::Found: break;
    }
    return true;
}

TEditorController::TReplaceAnswer TSearchResultsForm::AskAtCaret(TEditor& Editor) {
    // When the hook is set, it answers instead of the dialog.
    if (FAskReplace) return FAskReplace(Editor);
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"),
                    QStringLiteral("\"%1\" を \"%2\" に置き換えますかぁ？")
                        .arg(FSearchText, FReplaceText),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll, this);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.button(QMessageBox::YesToAll)->setText(QStringLiteral("すべて(&A)"));
    // Beside the caret: above its row, or below when there is no room above.
    box.adjustSize();
    const QRect caret = ToQRect(Editor.CaretRect());
    const QPoint at = Editor.viewport()->mapToGlobal(caret.topLeft());
    const int h = Editor.RowHeight();
    // Example: with the caret at y = 300, a box 120 high and rows 16 high, top = 164. With the
    // caret at y = 50, top would be -86, so the box goes to 66, below the caret's row.
    int top = at.y() - box.height() - h;
    if (top < 0) top = at.y() + h;
    int left = at.x() + 2;
    // Without a screen, a 65536-pixel square is assumed, so the right-edge check practically never
    // moves the box.
    const QRect screen = Editor.screen() ? Editor.screen()->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // Example: with the screen's right edge at 1919, a box 400 wide and left = 1700, left becomes
    // 1515.
    if (left + box.width() > screen.right()) left = screen.right() - box.width() - 4;
    box.move(left, top);
    // Escape or closing the box lands in default and cancels.
    switch (box.exec()) {
        case QMessageBox::Yes: return TEditorController::raYes;
        case QMessageBox::No: return TEditorController::raNo;
        case QMessageBox::YesToAll: return TEditorController::raAll;
        default: return TEditorController::raCancel;
    }
}

void TSearchResultsForm::Replace() {
    TakeSearchValue();
    TakeReplaceValue();
    TEditor* editor = FHost.ActiveDocument().Editor;
    if (!editor || FProperties.SearchValue.empty()) return;
    std::string pattern, replacement;
    // The pattern is converted through a copy of the map and the replacement through the map
    // itself, so new characters in the replacement get codes in the document.
    if (!InDocument(*editor, FSearchText, false, pattern) || !InDocument(*editor, FReplaceText, true, replacement)) return;
    // Regular expressions take their own replace path; none of the plain branches below apply
    // then.
    if (RegExpOn()) return ReplaceRegExp(*editor, pattern, replacement);
    const std::string notFound = "検索文字列 '" + SearchValueUtf8() + "' は見つかりません";
    const TSearchOptions options = FProperties.Options;
    const bool all = options & soReplaceAll, confirm = options & soReplaceConfirm;
    auto tellCount = [this](int Count) {
        const std::string text = std::to_string(Count) + " 件置換しました";
        emit StatusMessage(QString::fromStdString(text));
        Inform(this, text);
    };
    if (FProperties.SelectedOnly && editor->Selected()) {
        // ReplaceInSelection reads its values from a settings object, so a copy carries the values
        // converted for this document. FProperties keeps the typed text's conversion.
        TSearchProperties settings;
        settings.Assign(FProperties);
        settings.SearchValue = pattern;
        settings.ReplaceValue = replacement;
        const int count = ReplaceInSelection(*editor, settings, this, FHost.StyleOfActive(), FAskSelection);
        // A negative count means no hit in the selection. A count of 0 with replace-all shows
        // nothing.
        if (count < 0)
            Inform(this, "選択範囲内に、" + notFound);
        else if (all && count > 0)
            tellCount(count);
        return;
    }
    // Replace-all without confirmation is one edit over the whole document, regardless of the
    // caret.
    if (all && !confirm) {
        // Every hit of the document, as one edit.
        const int count = editor->ReplaceAllInText(pattern, replacement, options);
        FProperties.FromCursor = true;
        RefreshFromSettings();
        if (count == 0)
            Inform(this, notFound);
        else
            tellCount(count);
        return;
    }
    auto ask = [&] { return AskAtCaret(*editor); };
    auto result = editor->Replace(pattern, replacement, options, ask);
    // Only a single replace wraps. Replace-all with confirmation stops at the end of the range
    // from the caret.
    if (!result.Found && !all) {
        // No hit from the caret on: the next one from the other end of the text.
        const int caret = editor->SelStart();
        editor->SetSelStart((options & soDown) ? 0 : int(std::min<std::size_t>(editor->Document().GetTextLen(), 0x7FFFFFFF)));
        result = editor->Replace(pattern, replacement, options, ask);
        if (result.Found)
            emit StatusMessage(WrappedText(options & soDown));
        else
            editor->SetSelStart(caret);
    }
    // The user answered "all", so confirmation is switched off in the settings for later replaces
    // too.
    if (result.All) FProperties.SetOption(OptionBit(soReplaceConfirm), false);
    FProperties.FromCursor = true;
    RefreshFromSettings();
    if (!result.Found)
        Inform(this, notFound);
    else if (all && result.Count > 0)
        tellCount(result.Count);
}

void TSearchResultsForm::SearchFiles() {
    // Only one file search runs at a time; a request during a running search is ignored.
    if (Searching()) return;
    FRegExpTold = false;
    TakeSearchValue();
    if (FProperties.SearchValue.empty()) return;
    // The text as typed is remembered for this search's results.
    FSearchedValue = FSearchBox->currentText();
    switch (FProperties.Target) {
        case stEditedFile: {
            const TOpenDocument d = FHost.ActiveDocument();
            if (d.Editor) SearchDocuments({d});
            break;
        }
        case stOpenFiles: SearchDocuments(FHost.OpenDocuments()); break;
        default: StartFolderSearch(); break;
    }
}

// Searches the given open documents on the GUI thread and shows their hits together, or tells the
// user when none was found.
void TSearchResultsForm::SearchDocuments(const std::vector<TOpenDocument>& Documents) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<TTextHits> texts;
    for (const TOpenDocument& d : Documents) {
        if (!d.Editor) continue;
        // Each document with its own characters outside the code page.
        std::optional<TCharMap> copy;
        // A copy of each document's map is used, so converting the value never adds codes to the
        // document. A document whose map cannot hold the value is skipped without a message.
        if (d.Editor->CharMap()) copy.emplace(*d.Editor->CharMap());
        TCodeCounts counts;
        const std::string value = Utf8ToSjis(FSearchText.toStdString(), copy ? &*copy : nullptr, &counts);
        if (counts.Invalid || counts.Lost) continue;
        TTextHits t;
        // The hits carry their own copy of the document's map, taken at search time.
        if (d.Editor->CharMap()) t.Map = std::make_shared<const TCharMap>(*d.Editor->CharMap());
        t.Path = d.FileName.toStdString();
        t.DocumentId = d.Id;
        if (RegExpOn()) {
            const std::unique_ptr<TLineRegExp> regex = CompileRegExp(value);
            // When CompileRegExp yields null, break leaves the loop over documents: later
            // documents are not searched, but the hits gathered so far are still shown.
            if (!regex) break;
            // On a thread of its own, with Cancel, since a pattern may be slow on every line.
            const std::string text = d.Editor->Document().GetText();
            const std::atomic<std::size_t> done{0};
            TScanResult r;
            if (!RunWithProgress(QStringLiteral("検索しています..."),
                                 [&](const std::atomic<bool>& Cancel) { r = CollectRegExpHits(text, *regex, t, &Cancel); },
                                 done, text.size())) {
                // Cancelling also leaves the loop. Texts already found are still shown, and the
                // override cursor is still restored after the loop.
                FRegExpTold = true;  // cancelled: no not-found box
                break;
            }
            if (r.End == TScanEnd::LimitOver && !FRegExpTold) TellLimitOver(r.Line);  // once a search
        } else {
            // soDown is forced so the collection always runs forward through the text.
            const TSearchPattern pattern(value, TSearchOptions(FProperties.Options | soDown));
            CollectHits(d.Editor->Document().GetText(), pattern, t);
        }
        if (!t.Hits.empty()) texts.push_back(std::move(t));
    }
    QApplication::restoreOverrideCursor();
    if (texts.empty()) {
        if (!FRegExpTold) Inform(this, "検索文字列 '" + SearchValueUtf8() + "' は見つかりません");
        return;
    }
    ShowResults(std::move(texts));
}

// Shows the dock and replaces the previous results with Texts.
void TSearchResultsForm::ShowResults(std::vector<TTextHits>&& Texts) {
    show();
    ClearResults();
    FModel->AddTexts(std::move(Texts));
}

// Checks the folder, lists the files (keeping the ones skipped), prepares the pattern, then starts
// the worker thread and the drain timer. Results arrive through DrainResults, and
// FinishFolderSearch ends the search.
void TSearchResultsForm::StartFolderSearch() {
    const QString folder = QString::fromStdString(FProperties.Folder);
    if (!QFileInfo(folder).isDir()) {
        Inform(this, "フォルダ '" + FProperties.Folder + "' は見つかりません");
        return;
    }
    TFileList list = EnumFiles(FProperties.Folder, FProperties.Mask, FProperties.SubFolder);
    // The skipped list is replaced here; files the search itself skips are added to it in
    // FinishFolderSearch.
    FSkipped = std::move(list.Skipped);
    if (list.Files.empty()) {
        Inform(this, "マスク '" + FProperties.Mask + "' に一致するファイルは見あたりません");
        return;
    }
    std::string pattern = FProperties.SearchValue;
    // For regular expressions, FolderRegExpPattern may change the pattern; a false answer ends the
    // search before anything starts.
    if (RegExpOn() && !FolderRegExpPattern(pattern)) return;
    try {
        // The search's constructor throws EBRegExpError for a pattern it cannot compile; nothing
        // has started yet then.
        FSearch = std::make_unique<TFileSearch>(std::move(list.Files), pattern, FProperties.Options);
    } catch (const EBRegExpError& e) {
        Inform(this, std::string("正規表現が正しくありません:\r") + e.what());
        return;
    }
    // Both flags belong to this search, so they are reset before the worker exists.
    FResultsCleared = false;
    FWorkerDone = false;
    FProgress = new QProgressDialog(QStringLiteral("検索しています..."), QStringLiteral("キャンセル"), 0,
                                    int(FSearch->Progress().Files), this);
    FProgress->setWindowTitle(QStringLiteral("検索"));
    FProgress->setWindowModality(Qt::NonModal);
    // The dialog appears only when the search lasts at least 400 ms. Auto close and reset are off,
    // so only FinishFolderSearch removes it.
    FProgress->setMinimumDuration(400);
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    connect(FProgress, &QProgressDialog::canceled, this, &TSearchResultsForm::CancelSearch);
    TFileSearch* search = FSearch.get();
    // The worker holds a raw pointer to the search. FSearch stays alive until FinishFolderSearch
    // has joined the thread. Each text with hits is queued under FPendingLock for the GUI thread.
    FWorker = std::make_unique<std::thread>([this, search] {
        search->Run([this](TTextHits& Text) {
            std::lock_guard<std::mutex> guard(FPendingLock);
            FPending.push_back(std::move(Text));
        });
        // Set only after Run has returned, so every text of the search was queued before the flag
        // is seen.
        FWorkerDone = true;
    });
    FDrainTimer->start();
}

// Moves queued texts into the model and updates the progress dialog. Once the worker is done, it
// ends the search.
void TSearchResultsForm::DrainResults() {
    std::vector<TTextHits> texts;
    {
        std::lock_guard<std::mutex> guard(FPendingLock);
        // The swap keeps the lock only for an exchange of vectors, so the worker is not held up
        // while the model grows.
        texts.swap(FPending);
    }
    if (!texts.empty()) {
        // The previous results go when the first hits arrive.
        if (!FResultsCleared) {
            show();
            ClearResults();
            FResultsCleared = true;
        }
        FModel->AddTexts(std::move(texts));
    }
    if (FSearch && FProgress) {
        const TSearchProgress p = FSearch->Progress();
        FProgress->setValue(int(p.FilesDone));
        FProgress->setLabelText(QStringLiteral("検索しています... %1 / %2 ファイル、%3 件").arg(p.FilesDone).arg(p.Files).arg(p.Hits));
    }
    // The flag is read after the swap, so texts queued in between can still wait in FPending;
    // FinishFolderSearch takes them.
    if (FWorkerDone) FinishFolderSearch();
}

void TSearchResultsForm::CancelSearch() {
    if (FSearch) FSearch->Cancel();
}

void TSearchResultsForm::FinishFolderSearch() {
    FDrainTimer->stop();
    // The timer is stopped first, so no drain runs while the worker is joined and the last texts
    // are taken.
    FWorker->join();
    FWorker.reset();
    FWorkerDone = false;  // the flag is the running worker's: an ended search is not ended again
    {
        std::lock_guard<std::mutex> guard(FPendingLock);
        if (!FPending.empty()) {
            if (!FResultsCleared) {
                show();
                ClearResults();
                FResultsCleared = true;
            }
            FModel->AddTexts(std::move(FPending));
            FPending.clear();
        }
    }
    // The files the search skipped join those the listing skipped, for one message.
    for (TSkippedFile& s : FSearch->TakeSkipped()) FSkipped.push_back(std::move(s));
    // Read before the search object is reset.
    const bool cancelled = FSearch->Cancelled();
    FSearch.reset();
    if (FProgress) {
        FProgress->deleteLater();
        FProgress = nullptr;
    }
    if (!FSkipped.empty()) {
        std::string list;
        // At most 20 files are listed. For example, 25 skipped files give 20 lines and "ほか 5 個".
        const std::size_t shown = std::min<std::size_t>(FSkipped.size(), 20);
        for (std::size_t i = 0; i < shown; ++i) list += "\r" + FSkipped[i].Path + ": " + FSkipped[i].Reason;
        if (shown < FSkipped.size()) list += "\r... ほか " + std::to_string(FSkipped.size() - shown) + " 個";
        Inform(this, "検索しなかったファイルがあります:" + list);
    }
    // The not-found message appears only when no hit arrived and the user did not cancel.
    if (!FResultsCleared && !cancelled) Inform(this, "検索文字列 '" + SearchValueUtf8() + "' は見つかりません");
}

// Keeps the event loop running in 20 ms slices until the search has ended. Once the worker is
// done, it drains at once instead of waiting for the timer.
void TSearchResultsForm::WaitForSearch() {
    while (Searching()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (FWorkerDone) DrainResults();
    }
}

bool TSearchResultsForm::OpenHit(const QModelIndex& Index) {
    const TTextHits* text;
    const TSearchHit* hit;
    if (!FModel->HitAt(Index, text, hit)) return false;
    // The document is found by its id and path; it may have to be shown or opened first.
    TEditor* editor = FHost.ShowDocument(text->DocumentId, QString::fromStdString(text->Path));
    if (!editor) return false;
    // The 64-bit offset is clamped to the int that SetSelStart takes.
    editor->SetSelStart(int(std::min<std::int64_t>(hit->Offset, 0x7FFFFFFF)));
    editor->SetSelLength(hit->Length);
    editor->ScrollCaret();
    editor->setFocus();
    return true;
}

void TSearchResultsForm::ChooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("検索を開始するフォルダを選んで下さい"),
                                                             QString::fromStdString(FProperties.Folder));
    if (folder.isEmpty()) return;
    // The chosen folder is stored with a trailing "/", as the folder of the edited file is.
    FProperties.Folder = folder.toStdString() + "/";
    RefreshFromSettings();
}

void TSearchResultsForm::ChooseFilter() {
    bool ok = false;
    const QString mask = QInputDialog::getText(this, QStringLiteral("検索対象ファイルのフィルタ"),
                                               QStringLiteral("検索対象とするファイルのフィルタを入力して下さい。"),
                                               QLineEdit::Normal, QString::fromStdString(FProperties.Mask), &ok);
    // Cancelling the dialog keeps the mask; confirming an empty text stores an empty mask.
    if (ok) FProperties.Mask = mask.toStdString();
}

void TSearchResultsForm::FocusEditor() {
    if (TEditor* e = FHost.ActiveDocument().Editor) e->setFocus();
}

// The whole key combination, modifiers included, must equal a toggle's key. For example, Ctrl+E
// finds the regular-expression toggle, while a plain E finds nothing.
QAction* TSearchResultsForm::ToggleOfKey(const QKeyEvent& Key) const {
    const QKeySequence pressed(Key.keyCombination());
    for (const auto& [sequence, action] : FToggleKeys)
        if (sequence == pressed) return action;
    return nullptr;
}

bool TSearchResultsForm::eventFilter(QObject* Watched, QEvent* Event) {
    // Accepting ShortcutOverride keeps the window's shortcut from firing, so the key comes back as
    // a KeyPress. Toggling only on the KeyPress changes the option once per press.
    if (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) {
        // The panel's option keys belong to it while one of its boxes or its list has the
        // focus: claimed before the window's shortcuts, toggled on the key press.
        if (QAction* toggle = ToggleOfKey(*static_cast<QKeyEvent*>(Event))) {
            Event->accept();
            if (Event->type() == QEvent::KeyPress) toggle->toggle();
            return true;
        }
    }
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool inSearch = Watched == FSearchBox;
        // Escape in either box or the results list hands the focus back to the editor.
        if (key->key() == Qt::Key_Escape) {
            FocusEditor();
            return true;
        }
        if (enter && inSearch) {
            // Ctrl+Enter searches files; Shift+Enter searches up, plain Enter down.
            if (key->modifiers() & Qt::ControlModifier) SearchFiles();
            else FindNext(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (enter && Watched == FReplaceBox) {
            // Enter in the replace box always replaces all, as the "すべて置換" button does.
            FProperties.SetOption(OptionBit(soReplaceAll), true);
            Replace();
            return true;
        }
    }
    // Every other event takes its normal way.
    return QDockWidget::eventFilter(Watched, Event);
}

}  // namespace orvane
