// The three style dialogs: the style of a file type on a live preview ("ファイルタイプ別の設定"),
// the list of styles ("スタイルリスト") and the colours of the shared modes ("各モードの設定").
#pragma once

#include "styles/styleedit.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTabWidget;
class QTreeWidget;

namespace orvane {

class TColorItemList;
class TColorLookupComboBox;
class TColorSwatch;
class TDragEdit;
class TFontNameListBox;
class TOrvaneEditor;
class TPanelEx;
class TStyleChecks;

// Asks for a style name under Title, proposing Proposed; nothing when cancelled.
std::optional<std::string> AskStyleName(QWidget* Parent, const std::string& Title, const std::string& Proposed);
// Tests answer the name box themselves while the hook is set.
void SetStyleNameHook(std::function<std::optional<std::string>(const std::string& Title, const std::string& Proposed)> Hook);

// Runs the style dialog for a file (empty: an untitled document or none). True when it was
// closed with OK: the style is stored and the file's extension mapped to it; the caller
// restyles and saves. ListChanged tells whether styles were added, removed or renamed meanwhile.
bool ShowStyleDialog(QWidget* Owner, TOrvaneStyleList& List, const std::string& FileName, bool* ListChanged = nullptr);
// Runs the style list dialog with row Index selected. True when closed with its close button;
// Index is then the selected row (-1 for none). Every change is saved at once.
bool ShowStyleListDialog(QWidget* Owner, TOrvaneStyleList& List, int& Index, bool* Changed = nullptr);
// Runs the mode dialog; colours that are not set are shown with the fallbacks. The caller saves
// the mode colours afterwards.
void ShowFountainsDialog(QWidget* Owner, TOrvaneStyleList& List, TColor TextFallback = clWindowText,
                         TColor BkFallback = clWindow);

class TStyleDialog : public QDialog {
    Q_OBJECT

public:
    TStyleDialog(QWidget* Parent, TOrvaneStyleList& List, const std::string& FileName);
    ~TStyleDialog() override;

    TStyleEdit& Edit() noexcept { return FEdit; }
    TOrvaneEditor& Preview() const noexcept { return *FPreview; }
    QTabWidget& Pages() const noexcept { return *FPages; }
    bool ListChanged() const noexcept { return FEdit.ListChanged(); }

    // OK: stores the copy, or shows why a field cannot be stored and stays open.
    void accept() override;
    // The buttons "設定のリスト(&L)..." and "各モードの設定(&O)...".
    void RunStyleList();
    void RunFountains();

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildColorPage();
    QWidget* BuildSwitchPage();
    QWidget* BuildRulerPage();
    QWidget* BuildWrapPage();
    QWidget* BuildTextColorPage();
    QWidget* BuildWordsPage();
    QWidget* BuildBracketPage();
    QLineEdit* FieldEdit(TStyleField Field, QLineEdit* Edit);

    void FillStyleBox();
    void LoadControls();
    void LoadColorItem();
    void LoadBracket();
    void UpdateEnabling();
    void UpdatePreview();
    void SetField(TStyleField Field, const QString& Text);

    TStyleEdit FEdit;
    bool FLoading = false;
    TOrvaneEditor* FPreview = nullptr;
    QTabWidget* FPages = nullptr;
    QLabel* FStyleLabel = nullptr;
    QComboBox* FStyleBox = nullptr;
    QComboBox* FModeBox = nullptr;
    std::map<TStyleField, QWidget*> FFields;
    // 全般
    TFontNameListBox* FFontList = nullptr;
    QComboBox* FSizeBox = nullptr;
    QRadioButton* FTabs[4] = {};
    // カラー
    std::vector<TColorSwatch*> FColorSwatches;
    // スイッチ
    QListWidget* FSwitches = nullptr;
    // ルーラーと行番号
    QCheckBox* FRulerVisible = nullptr;
    TPanelEx* FRulerPanel = nullptr;
    QRadioButton* FGauge10 = nullptr;
    QRadioButton* FGauge8 = nullptr;
    TColorLookupComboBox* FRulerColor = nullptr;
    TColorLookupComboBox* FRulerBkColor = nullptr;
    QCheckBox* FLeftbarVisible = nullptr;
    TPanelEx* FLeftbarPanel = nullptr;
    TColorLookupComboBox* FLeftbarColor = nullptr;
    TColorLookupComboBox* FLeftbarBkColor = nullptr;
    QRadioButton* FNumberRow = nullptr;
    QRadioButton* FNumberLine = nullptr;
    // 折り返し
    QCheckBox* FWordWrap = nullptr;
    TPanelEx* FWrapPanel = nullptr;
    QCheckBox* FLeading = nullptr;
    QCheckBox* FFollowPunctuation = nullptr;
    QCheckBox* FFollowRetMark = nullptr;
    QCheckBox* FWordBreak = nullptr;
    // 文字の色
    TColorItemList* FColorItems = nullptr;
    QCheckBox* FItemColorCheck = nullptr;
    TColorSwatch* FItemColor = nullptr;
    QCheckBox* FItemBkColorCheck = nullptr;
    TColorSwatch* FItemBkColor = nullptr;
    TStyleChecks* FItemStyles = nullptr;
    // 予約語
    QPlainTextEdit* FWords = nullptr;
    QCheckBox* FUrl = nullptr;
    QCheckBox* FMail = nullptr;
    // 括弧
    QListWidget* FBrackets = nullptr;
    QLineEdit* FBracketLeft = nullptr;
    QLineEdit* FBracketRight = nullptr;
    TColorLookupComboBox* FBracketColor = nullptr;
    TColorLookupComboBox* FBracketBkColor = nullptr;
    TStyleChecks* FBracketStyles = nullptr;
    QPushButton* FBracketDelete = nullptr;
    int FTextColorPage = -1, FWordsPage = -1, FBracketPage = -1;
};

class TStyleListDialog : public QDialog {
    Q_OBJECT

public:
    TStyleListDialog(QWidget* Parent, TOrvaneStyleList& List, int Index);

    TStyleListEdit& Edit() noexcept { return FEdit; }
    QTreeWidget& Rows() const noexcept { return *FRows; }
    int SelectedRow() const;
    void SelectRow(int Row);

    // The buttons; each asks what it needs and shows why it cannot do it.
    void NewStyle();
    void CopyStyle();
    void DeleteStyle();
    void RenameStyle();
    void FromTemplate(TStyleTemplate Template);

private:
    void Fill(int Select);
    void UpdateButtons();
    // Runs Change (guarded: a failed save is shown) and shows a refusal when it gives one.
    void Run(const std::function<std::string(int& Row)>& Change);

    TStyleListEdit FEdit;
    QTreeWidget* FRows = nullptr;
    QPushButton* FCopy = nullptr;
    QPushButton* FDelete = nullptr;
    QPushButton* FRename = nullptr;
};

class TFountainsDialog : public QDialog {
    Q_OBJECT

public:
    TFountainsDialog(QWidget* Parent, TOrvaneStyleList& List, TColor TextFallback, TColor BkFallback);

    // The mode of the tab shown (1..5).
    int Mode() const;
    void SetMode(int Mode);
    TColorItemEditor& Items() noexcept { return FItems; }
    TColorItemList& ItemList() const noexcept { return *FList; }
    // "標準に戻す(&D)": asks, then gives the mode its default colours.
    void ResetMode();

private:
    void FillList();
    void LoadItem();

    TOrvaneStyleList& FStyleList;
    TColorItemEditor FItems;
    QTabBar* FTabs = nullptr;
    TColorItemList* FList = nullptr;
    QCheckBox* FColorCheck = nullptr;
    TColorSwatch* FColor = nullptr;
    QCheckBox* FBkColorCheck = nullptr;
    TColorSwatch* FBkColor = nullptr;
    TStyleChecks* FStyles = nullptr;
    QLabel* FSample = nullptr;
    bool FLoading = false;
};

}  // namespace orvane
