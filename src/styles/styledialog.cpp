// The style dialog: the pages bound to the working copy of a style, and its live preview.
#include "styles/styledialog.h"

#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "files/unicode.h"
#include "styles/applystyle.h"
#include "styles/orvaneeditor.h"
#include "styles/stylewidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {
namespace {

// Q turns a UTF-8 string_view into a QString using its explicit length, so the view needs no
// terminating null. U goes the other way through QString::toStdString, which yields UTF-8.
QString Q(std::string_view S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }
std::string U(const QString& S) { return S.toStdString(); }

// What the preview shows: a line of each kind of text the settings colour, and a long
// Japanese line that shows how rows are broken.
constexpr const char* kPreviewText =
    "Orvane のプレビューです。\tタブ　全角スペース 12345 \"引用\" // コメント\r\n"
    "<p class=\"note\">https://orvane.example.org/ orvane@example.org</p>\r\n"
    "長い行は折り返し文字数のところで折り返されます。句読点は行末にぶら下がり、閉じ括弧「」や。、は行頭に来ません。"
    "「開き括弧」は行末に残りません。English words are kept whole when the option is on.\r\n";

// Buttons made here have autoDefault off, so Enter goes to OK, the one default button.
QPushButton* Button(const char* Caption, QWidget* Parent) {
    auto* b = new QPushButton(QString::fromUtf8(Caption), Parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// FEdit, built from the list and the file name, is the working copy that every page writes to. All
// pages are built first. Only afterwards are the change callback set and the widgets filled by
// LoadControls, which holds FLoading while it sets them.
TStyleDialog::TStyleDialog(QWidget* Parent, TOrvaneStyleList& List, const std::string& FileName)
    : QDialog(Parent), FEdit(List, FileName) {
    setWindowTitle(QStringLiteral("ファイルタイプ別の設定"));
    setObjectName(QStringLiteral("StyleDialog"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    FStyleLabel = new QLabel(this);
    FStyleBox = new QComboBox(this);
    FStyleBox->setObjectName(QStringLiteral("StyleBox"));
    FStyleBox->setMinimumContentsLength(14);
    FStyleLabel->setBuddy(FStyleBox);
    auto* modeLabel = new QLabel(QStringLiteral("モード(&D):"), this);
    FModeBox = new QComboBox(this);
    FModeBox->setObjectName(QStringLiteral("ModeBox"));
    // Mode captions are added in index order, so a row of FModeBox is the mode index passed to
    // SetMode.
    for (int mode = 0; mode < kStyleModeCount; ++mode) FModeBox->addItem(Q(StyleModeCaption(mode)));
    modeLabel->setBuddy(FModeBox);
    top->addWidget(FStyleLabel);
    top->addWidget(FStyleBox, 1);
    top->addSpacing(12);
    top->addWidget(modeLabel);
    top->addWidget(FModeBox);
    layout->addLayout(top);

    FPages = new QTabWidget(this);
    FPages->addTab(BuildGeneralPage(), QStringLiteral("全般"));
    FPages->addTab(BuildColorPage(), QStringLiteral("カラー"));
    FPages->addTab(BuildSwitchPage(), QStringLiteral("スイッチ"));
    FPages->addTab(BuildRulerPage(), QStringLiteral("ルーラーと行番号"));
    FPages->addTab(BuildWrapPage(), QStringLiteral("折り返し"));
    // The tab indices of these three pages are kept because UpdateEnabling shows or hides them.
    FTextColorPage = FPages->addTab(BuildTextColorPage(), QStringLiteral("文字の色"));
    FWordsPage = FPages->addTab(BuildWordsPage(), QStringLiteral("予約語"));
    FBracketPage = FPages->addTab(BuildBracketPage(), QStringLiteral("括弧"));
    layout->addWidget(FPages);

    auto* previewLabel = new QLabel(QStringLiteral("プレビュー:"), this);
    layout->addWidget(previewLabel);
    FPreview = new TOrvaneEditor(this);
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->setMinimumHeight(120);
    layout->addWidget(FPreview, 1);

    auto* bottom = new QHBoxLayout;
    QPushButton* styleList = Button("設定のリスト(&L)...", this);
    QPushButton* modes = Button("各モードの設定(&O)...", this);
    bottom->addWidget(styleList);
    bottom->addWidget(modes);
    bottom->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &TStyleDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TStyleDialog::reject);
    connect(styleList, &QPushButton::clicked, this, [this] { GuardedEvent(this, [this] { RunStyleList(); }); });
    connect(modes, &QPushButton::clicked, this, [this] { GuardedEvent(this, [this] { RunFountains(); }); });
    // Picking another style reloads the working copy and then every control. activated is emitted
    // only for user choices, so setCurrentIndex in LoadControls does not loop back here.
    connect(FStyleBox, &QComboBox::activated, this, [this](int Index) {
        FEdit.LoadStyle(Index);
        LoadControls();
    });
    // A mode change only updates which panels are enabled and which pages are shown; the controls
    // are not reloaded.
    connect(FModeBox, &QComboBox::activated, this, [this](int Index) {
        FEdit.SetMode(Index);
        UpdateEnabling();
    });

    // Every change FEdit reports redraws the preview.
    FEdit.OnChange = [this] { UpdatePreview(); };
    // The sample text goes through Utf8ToSjis before it is set into the preview's lines.
    FPreview->Lines().SetTextStr(Utf8ToSjis(kPreviewText, nullptr, nullptr));
    FillStyleBox();
    LoadControls();
    resize(600, 640);
}

// The callback captures this, so it is cleared before the members, FEdit among them, are destroyed
// after this body.
TStyleDialog::~TStyleDialog() { FEdit.OnChange = nullptr; }

// Registers Edit in FFields under Field and names it from the table. The table is indexed by the
// field's numeric value, so its order must follow TStyleField. textEdited is emitted only for
// typing, not for setText, so filling the box in LoadControls writes nothing back.
QLineEdit* TStyleDialog::FieldEdit(TStyleField Field, QLineEdit* Edit) {
    FFields[Field] = Edit;
    static const char* const names[] = {"FontSize",  "MarginLine",     "MarginLeft",   "MarginTop", "MarginCharacter",
                                        "WrapByte",  "FollowStr",      "LeadStr",      "PunctuationStr",
                                        "ReserveWords", "Quotation",   "Commenter",    "HexPrefix"};
    Edit->setObjectName(QString::fromLatin1(names[int(Field)]));
    connect(Edit, &QLineEdit::textEdited, this, [this, Field](const QString& Text) { SetField(Field, Text); });
    return Edit;
}

// Writes the text into the working copy and shows or clears, next to the widget, the problem FEdit
// returns for it. Nothing is written while FLoading is set.
void TStyleDialog::SetField(TStyleField Field, const QString& Text) {
    if (FLoading) return;
    ShowFieldProblem(FFields[Field], FEdit.SetFieldText(Field, U(Text)));
}

QWidget* TStyleDialog::BuildGeneralPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* fontLabel = new QLabel(QStringLiteral("フォント(&F)"), page);
    FFontList = new TFontNameListBox(page);
    FFontList->setObjectName(QStringLiteral("FontList"));
    fontLabel->setBuddy(FFontList);
    grid->addWidget(fontLabel, 0, 0);
    grid->addWidget(FFontList, 1, 0, 4, 1);
    // The FLoading check keeps a font name reported while the dialog is loading from being written
    // back.
    connect(FFontList, &TFontNameListBox::fontNameChosen, this, [this](const QString& Name) {
        if (!FLoading) FEdit.SetFontName(U(Name));
    });

    auto* sizeLabel = new QLabel(QStringLiteral("サイズ(&Z):"), page);
    FSizeBox = new QComboBox(page);
    FSizeBox->setObjectName(QStringLiteral("SizeBox"));
    FSizeBox->setEditable(true);
    for (int size : kFontSizes) FSizeBox->addItem(QString::number(size));
    sizeLabel->setBuddy(FSizeBox);
    // The size box is registered by hand, not through FieldEdit. currentTextChanged also fires
    // when LoadControls sets the edit text, and SetField's FLoading check drops those.
    FFields[TStyleField::FontSize] = FSizeBox;
    connect(FSizeBox, &QComboBox::currentTextChanged, this, [this](const QString& Text) { SetField(TStyleField::FontSize, Text); });
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(FSizeBox);
    sizeRow->addStretch(1);
    grid->addLayout(sizeRow, 0, 1, 2, 1);

    auto* tabs = new QGroupBox(QStringLiteral("タブの文字数(&T)"), page);
    auto* tabRow = new QHBoxLayout(tabs);
    // The four buttons show 2, 4, 6 and 8. Button i passes its index, not the count, to
    // SetTabIndex, and LoadControls checks FTabs[TabIndex()] the same way.
    for (int i = 0; i < 4; ++i) {
        FTabs[i] = new QRadioButton(QString::number(2 * i + 2), tabs);
        tabRow->addWidget(FTabs[i]);
        connect(FTabs[i], &QRadioButton::clicked, this, [this, i] { FEdit.SetTabIndex(i); });
    }
    grid->addWidget(tabs, 2, 1);

    auto* margins = new QGroupBox(QStringLiteral("マージン"), page);
    auto* form = new QFormLayout(margins);
    const std::pair<const char*, TStyleField> fields[] = {{"行間(&L):", TStyleField::MarginLine},
                                                         {"左(&M):", TStyleField::MarginLeft},
                                                         {"上(&T):", TStyleField::MarginTop},
                                                         {"字間(&C):", TStyleField::MarginCharacter}};
    // Each margin is a TDragEdit limited to 0..kMaxMargin and registered under its field.
    for (const auto& [caption, field] : fields)
        form->addRow(QString::fromUtf8(caption), FieldEdit(field, new TDragEdit(0, TEditorMargin::kMaxMargin, margins)));
    grid->addWidget(margins, 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);
    return page;
}

QWidget* TStyleDialog::BuildColorPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // There is one swatch per ColorSettings entry, in that order. The loop index is the swatch's
    // name suffix, the setting number for SetColorSetting, and the one read back by ColorSetting
    // in LoadControls.
    const auto settings = ColorSettings();
    for (int i = 0; i < int(settings.size()); ++i) {
        auto* swatch = new TColorSwatch(page);
        swatch->setObjectName(QStringLiteral("ColorSetting%1").arg(i));
        auto* label = new QLabel(Q(settings[std::size_t(i)].Caption), page);
        label->setBuddy(swatch);
        form->addRow(label, swatch);
        FColorSwatches.push_back(swatch);
        connect(swatch, &TColorSwatch::colorChosen, this, [this, i](TColor Value) { FEdit.SetColorSetting(i, Value); });
    }
    return page;
}

QWidget* TStyleDialog::BuildSwitchPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    FSwitches = new QListWidget(page);
    FSwitches->setObjectName(QStringLiteral("Switches"));
    // Rows follow SwitchItems in order, so row i is switch i for both SetSwitch and Switch.
    for (const TSwitchItem& item : SwitchItems()) {
        auto* row = new QListWidgetItem(Q(item.Caption), FSwitches);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        row->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(FSwitches);
    // itemChanged fires for every setCheckState in LoadControls; the FLoading check drops those.
    connect(FSwitches, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (FLoading) return;
        // Every item is written, as the list stands.
        for (int i = 0; i < FSwitches->count(); ++i) FEdit.SetSwitch(i, FSwitches->item(i)->checkState() == Qt::Checked);
    });
    return page;
}

QWidget* TStyleDialog::BuildRulerPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    FRulerVisible = new QCheckBox(QStringLiteral("ルーラーの表示(&R)"), page);
    FRulerVisible->setObjectName(QStringLiteral("RulerVisible"));
    FRulerPanel = new TPanelEx(page);
    auto* rulerGrid = new QGridLayout(FRulerPanel);
    FGauge10 = new QRadioButton(QStringLiteral("&10単位"), FRulerPanel);
    FGauge8 = new QRadioButton(QStringLiteral("&8単位"), FRulerPanel);
    FRulerColor = new TColorLookupComboBox(TStyleEdit::kBarColorDefault, FRulerPanel);
    FRulerColor->setObjectName(QStringLiteral("RulerColor"));
    FRulerBkColor = new TColorLookupComboBox(TStyleEdit::kBarBkColorDefault, FRulerPanel);
    FRulerBkColor->setObjectName(QStringLiteral("RulerBkColor"));
    rulerGrid->addWidget(FGauge10, 0, 0);
    rulerGrid->addWidget(FGauge8, 1, 0);
    rulerGrid->addWidget(new QLabel(QStringLiteral("色:"), FRulerPanel), 0, 1);
    rulerGrid->addWidget(FRulerColor, 0, 2);
    rulerGrid->addWidget(new QLabel(QStringLiteral("背景色:"), FRulerPanel), 1, 1);
    rulerGrid->addWidget(FRulerBkColor, 1, 2);
    rulerGrid->setColumnStretch(3, 1);
    rulerGrid->setContentsMargins(24, 0, 0, 0);
    layout->addWidget(FRulerVisible);
    layout->addWidget(FRulerPanel);

    FLeftbarVisible = new QCheckBox(QStringLiteral("行番号の表示(&G)"), page);
    FLeftbarVisible->setObjectName(QStringLiteral("LeftbarVisible"));
    FLeftbarPanel = new TPanelEx(page);
    auto* barGrid = new QGridLayout(FLeftbarPanel);
    FLeftbarColor = new TColorLookupComboBox(TStyleEdit::kBarColorDefault, FLeftbarPanel);
    FLeftbarBkColor = new TColorLookupComboBox(TStyleEdit::kBarBkColorDefault, FLeftbarPanel);
    barGrid->addWidget(new QLabel(QStringLiteral("色:"), FLeftbarPanel), 0, 1);
    barGrid->addWidget(FLeftbarColor, 0, 2);
    barGrid->addWidget(new QLabel(QStringLiteral("背景色:"), FLeftbarPanel), 1, 1);
    barGrid->addWidget(FLeftbarBkColor, 1, 2);
    auto* counting = new QGroupBox(QStringLiteral("行番号の計算方法(C)"), FLeftbarPanel);
    auto* countingLayout = new QVBoxLayout(counting);
    FNumberRow = new QRadioButton(QStringLiteral("ワープロ的（折り返しも一行とする）"), counting);
    FNumberLine = new QRadioButton(QStringLiteral("エディタ的（改行だけを数える）"), counting);
    countingLayout->addWidget(FNumberRow);
    countingLayout->addWidget(FNumberLine);
    barGrid->addWidget(counting, 2, 0, 1, 4);
    barGrid->setColumnStretch(3, 1);
    barGrid->setContentsMargins(24, 0, 0, 0);
    layout->addWidget(FLeftbarVisible);
    layout->addWidget(FLeftbarPanel);
    layout->addStretch(1);

    // Toggling the ruler or line numbers writes the setting, then refreshes which panels are
    // enabled.
    connect(FRulerVisible, &QCheckBox::clicked, this, [this](bool On) {
        FEdit.SetRulerVisible(On);
        UpdateEnabling();
    });
    connect(FLeftbarVisible, &QCheckBox::clicked, this, [this](bool On) {
        FEdit.SetLeftbarVisible(On);
        UpdateEnabling();
    });
    connect(FGauge10, &QRadioButton::clicked, this, [this] { FEdit.SetRulerGaugeRange(10); });
    connect(FGauge8, &QRadioButton::clicked, this, [this] { FEdit.SetRulerGaugeRange(8); });
    connect(FNumberRow, &QRadioButton::clicked, this, [this] { FEdit.SetShowNumberMode(nmRow); });
    connect(FNumberLine, &QRadioButton::clicked, this, [this] { FEdit.SetShowNumberMode(nmLine); });
    // Either ruler colour box writes both ruler colours together, read from the two boxes. The
    // line-number boxes below work the same way.
    for (TColorLookupComboBox* box : {FRulerColor, FRulerBkColor})
        connect(box, &TColorLookupComboBox::colorChosen, this,
                [this] { FEdit.SetRulerColors(FRulerColor->Color(), FRulerBkColor->Color()); });
    for (TColorLookupComboBox* box : {FLeftbarColor, FLeftbarBkColor})
        connect(box, &TColorLookupComboBox::colorChosen, this,
                [this] { FEdit.SetLeftbarColors(FLeftbarColor->Color(), FLeftbarBkColor->Color()); });
    return page;
}

QWidget* TStyleDialog::BuildWrapPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    FWordWrap = new QCheckBox(QStringLiteral("折り返す(&W)"), page);
    FWordWrap->setObjectName(QStringLiteral("WordWrap"));
    layout->addWidget(FWordWrap);
    FWrapPanel = new TPanelEx(page);
    auto* grid = new QGridLayout(FWrapPanel);
    grid->setContentsMargins(24, 0, 0, 0);
    auto* widthLabel = new QLabel(QStringLiteral("折り返し文字数(&B):"), FWrapPanel);
    // The wrap width accepts 20 to 250.
    QLineEdit* width = FieldEdit(TStyleField::WrapByte, new TDragEdit(20, 250, FWrapPanel));
    widthLabel->setBuddy(width);
    grid->addWidget(widthLabel, 0, 0);
    grid->addWidget(width, 0, 1, Qt::AlignLeft);

    // Adds an edit for a string field plus a 標準 button that restores Default. The caption may be a
    // label or a check box, and only a label becomes the edit's buddy. The button calls SetField
    // itself because setText emits no textEdited.
    auto stringRow = [&](int Row, QWidget* Caption, TStyleField Field, const std::string& Default) {
        QLineEdit* edit = FieldEdit(Field, new QLineEdit(FWrapPanel));
        QPushButton* standard = Button("標準", FWrapPanel);
        grid->addWidget(Caption, Row, 0);
        grid->addWidget(edit, Row, 1);
        grid->addWidget(standard, Row, 2);
        if (auto* label = qobject_cast<QLabel*>(Caption)) label->setBuddy(edit);
        // Default is converted with StyleTextToUtf8 once, when the row is built, and the button
        // reuses that text.
        const QString text = Q(StyleTextToUtf8(Default));
        connect(standard, &QPushButton::clicked, this, [this, edit, Field, text] {
            edit->setText(text);
            SetField(Field, text);
        });
    };
    stringRow(1, new QLabel(QStringLiteral("行頭禁則文字(&T):"), FWrapPanel), TStyleField::FollowStr,
              TEditorWrapOption::DefaultFollowStr());
    // This check box also serves as the caption of its row; its click handler is below.
    FLeading = new QCheckBox(QStringLiteral("行末禁則処理(&L):"), FWrapPanel);
    FLeading->setObjectName(QStringLiteral("Leading"));
    stringRow(2, FLeading, TStyleField::LeadStr, TEditorWrapOption::DefaultLeadStr());
    FFollowPunctuation = new QCheckBox(QStringLiteral("句読点をぶら下げる(&F):"), FWrapPanel);
    FFollowPunctuation->setObjectName(QStringLiteral("FollowPunctuation"));
    stringRow(3, FFollowPunctuation, TStyleField::PunctuationStr, TEditorWrapOption::DefaultPunctuationStr());
    FFollowRetMark = new QCheckBox(QStringLiteral("改行マークをぶら下げる(&R)"), FWrapPanel);
    FWordBreak = new QCheckBox(QStringLiteral("英文ワードラップ処理(&E)"), FWrapPanel);
    grid->addWidget(FFollowRetMark, 4, 0, 1, 3);
    grid->addWidget(FWordBreak, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addWidget(FWrapPanel);
    layout->addStretch(1);

    // Turning wrapping on or off also changes whether FWrapPanel is enabled.
    connect(FWordWrap, &QCheckBox::clicked, this, [this](bool On) {
        FEdit.SetWordWrap(On);
        UpdateEnabling();
    });
    connect(FLeading, &QCheckBox::clicked, this, [this](bool On) { FEdit.SetLeading(On); });
    connect(FFollowPunctuation, &QCheckBox::clicked, this, [this](bool On) { FEdit.SetFollowPunctuation(On); });
    connect(FFollowRetMark, &QCheckBox::clicked, this, [this](bool On) { FEdit.SetFollowRetMark(On); });
    connect(FWordBreak, &QCheckBox::clicked, this, [this](bool On) { FEdit.SetWordBreak(On); });
    return page;
}

QWidget* TStyleDialog::BuildTextColorPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    FColorItems = new TColorItemList(page);
    FColorItems->setObjectName(QStringLiteral("ColorItems"));
    layout->addWidget(FColorItems, 1);
    auto* side = new QGridLayout;
    FItemColorCheck = new QCheckBox(QStringLiteral("色(&C):"), page);
    FItemColor = new TColorSwatch(page);
    QPushButton* unifyColor = Button("統一", page);
    FItemBkColorCheck = new QCheckBox(QStringLiteral("背景色(&B):"), page);
    FItemBkColor = new TColorSwatch(page);
    QPushButton* unifyBk = Button("統一", page);
    unifyColor->setObjectName(QStringLiteral("UnifyColor"));
    side->addWidget(FItemColorCheck, 0, 0);
    side->addWidget(FItemColor, 0, 1);
    side->addWidget(unifyColor, 0, 2);
    side->addWidget(FItemBkColorCheck, 1, 0);
    side->addWidget(FItemBkColor, 1, 1);
    side->addWidget(unifyBk, 1, 2);
    FItemStyles = new TStyleChecks(page);
    side->addWidget(FItemStyles, 2, 0, 1, 3);
    side->setRowStretch(3, 1);
    layout->addLayout(side);

    // Every handler on this page works on the colour-item editor FEdit holds, captured here by
    // reference.
    TColorItemEditor& items = FEdit.ColorItems();
    // Selecting a row makes it the current item and loads its colours and style into the side
    // controls.
    connect(FColorItems, &QListWidget::currentRowChanged, this, [this, &items](int Row) {
        if (FLoading) return;
        items.Select(Row);
        LoadColorItem();
    });
    // After any edit, FEdit is notified, the side controls are reloaded from the item, and the
    // list repaints to show the new look.
    auto changed = [this] {
        FEdit.ColorItemChanged();
        LoadColorItem();
        FColorItems->Refresh();
    };
    connect(FItemColorCheck, &QCheckBox::clicked, this, [&items, changed](bool On) {
        items.SetColorChecked(On);
        changed();
    });
    connect(FItemBkColorCheck, &QCheckBox::clicked, this, [&items, changed](bool On) {
        items.SetBkColorChecked(On);
        changed();
    });
    connect(FItemColor, &TColorSwatch::colorChosen, this, [&items, changed](TColor V) {
        items.ChooseColor(V);
        changed();
    });
    connect(FItemBkColor, &TColorSwatch::colorChosen, this, [&items, changed](TColor V) {
        items.ChooseBkColor(V);
        changed();
    });
    connect(FItemStyles, &TStyleChecks::styleChanged, this, [this, &items, changed] {
        items.SetStyle(FItemStyles->Style());
        changed();
    });
    // Unify needs a current item and an OK to the prompt the item editor supplies. The background
    // button below works the same way.
    connect(unifyColor, &QPushButton::clicked, this, [this, &items, changed] {
        if (items.Current() < 0 || Ask(this, items.UnifyColorPrompt(), TQuestion::OkCancel) != TAnswer::Ok) return;
        items.UnifyColor();
        changed();
    });
    connect(unifyBk, &QPushButton::clicked, this, [this, &items, changed] {
        if (items.Current() < 0 || Ask(this, items.UnifyBkColorPrompt(), TQuestion::OkCancel) != TAnswer::Ok) return;
        items.UnifyBkColor();
        changed();
    });
    return page;
}

QWidget* TStyleDialog::BuildWordsPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    FWords = new QPlainTextEdit(page);
    FWords->setObjectName(QStringLiteral("Words"));
    FWords->setPlaceholderText(QStringLiteral("予約語を一行に一つずつ"));
    // The word list is registered without FieldEdit. textChanged fires on every keystroke and also
    // on setPlainText in LoadControls, and SetField drops the ones that come during loading.
    FFields[TStyleField::ReserveWords] = FWords;
    layout->addWidget(FWords, 1);
    connect(FWords, &QPlainTextEdit::textChanged, this, [this] { SetField(TStyleField::ReserveWords, FWords->toPlainText()); });
    auto* form = new QFormLayout;
    const std::pair<const char*, TStyleField> fields[] = {{"引用符(&Q):", TStyleField::Quotation},
                                                         {"コメント(&M):", TStyleField::Commenter},
                                                         {"16進数(&H):", TStyleField::HexPrefix}};
    for (const auto& [caption, field] : fields) form->addRow(QString::fromUtf8(caption), FieldEdit(field, new QLineEdit(page)));
    FUrl = new QCheckBox(QStringLiteral("URL の表示(&U)"), page);
    FMail = new QCheckBox(QStringLiteral("e-mail の表示(&E)"), page);
    FUrl->setObjectName(QStringLiteral("Url"));
    FMail->setObjectName(QStringLiteral("Mail"));
    form->addRow(FUrl);
    form->addRow(FMail);
    layout->addLayout(form);
    // Either box writes both flags, read from the two boxes.
    for (QCheckBox* box : {FUrl, FMail})
        connect(box, &QCheckBox::clicked, this, [this] { FEdit.SetUrlMail(FUrl->isChecked(), FMail->isChecked()); });
    return page;
}

QWidget* TStyleDialog::BuildBracketPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* left = new QGridLayout;
    FBracketLeft = new QLineEdit(page);
    FBracketRight = new QLineEdit(page);
    FBracketLeft->setObjectName(QStringLiteral("BracketLeft"));
    FBracketRight->setObjectName(QStringLiteral("BracketRight"));
    left->addWidget(new QLabel(QStringLiteral("開始:"), page), 0, 0);
    left->addWidget(FBracketLeft, 0, 1);
    left->addWidget(new QLabel(QStringLiteral("終了:"), page), 1, 0);
    left->addWidget(FBracketRight, 1, 1);
    // The colour boxes start at the window-text and window colours, the same values LoadBracket
    // falls back to when no row is valid.
    FBracketColor = new TColorLookupComboBox(clWindowText, page);
    FBracketBkColor = new TColorLookupComboBox(clWindow, page);
    left->addWidget(new QLabel(QStringLiteral("色:"), page), 2, 0);
    left->addWidget(FBracketColor, 2, 1);
    left->addWidget(new QLabel(QStringLiteral("背景色:"), page), 3, 0);
    left->addWidget(FBracketBkColor, 3, 1);
    FBracketStyles = new TStyleChecks(page);
    left->addWidget(FBracketStyles, 4, 0, 1, 2);
    QPushButton* unifyColor = Button("色の統一", page);
    QPushButton* unifyBk = Button("背景色の統一", page);
    auto* unify = new QHBoxLayout;
    unify->addWidget(unifyColor);
    unify->addWidget(unifyBk);
    left->addLayout(unify, 5, 0, 1, 2);
    left->setRowStretch(6, 1);
    layout->addLayout(left);

    auto* middle = new QVBoxLayout;
    QPushButton* add = Button("追加(&A) >>", page);
    add->setObjectName(QStringLiteral("BracketAdd"));
    FBracketDelete = Button("削除(&D)", page);
    middle->addWidget(add);
    middle->addWidget(FBracketDelete);
    middle->addStretch(1);
    layout->addLayout(middle);
    FBrackets = new QListWidget(page);
    FBrackets->setObjectName(QStringLiteral("Brackets"));
    layout->addWidget(FBrackets, 1);

    connect(FBrackets, &QListWidget::currentRowChanged, this, [this] {
        if (!FLoading) LoadBracket();
    });
    // Add shows FEdit's problem text, if any, and stops. Otherwise a row is appended only when
    // BracketRows now has more rows than the widget, and then only its last row.
    connect(add, &QPushButton::clicked, this, [this] {
        const std::string problem = FEdit.AddBracket(U(FBracketLeft->text()), U(FBracketRight->text()), FBracketColor->Color(),
                                                     FBracketBkColor->Color(), FBracketStyles->Style());
        if (!problem.empty()) {
            ShowErrorMessage(this, problem);
            return;
        }
        const std::vector<std::string> rows = FEdit.BracketRows();
        if (FBrackets->count() == int(rows.size())) return;  // nothing was added
        FBrackets->addItem(Q(rows.back()));
    });
    // Delete removes the entry from the working copy and the row from the list. takeItem hands
    // over the item, which is why it is deleted here.
    connect(FBracketDelete, &QPushButton::clicked, this, [this] {
        const int row = FBrackets->currentRow();
        if (row < 0) return;
        FEdit.DeleteBracket(row);
        delete FBrackets->takeItem(row);
    });
    // A change of colour or style rewrites the selected bracket's look with all three values at
    // once, except while loading.
    auto writeLook = [this] {
        if (FLoading) return;
        FEdit.SetBracketLook(FBrackets->currentRow(), FBracketColor->Color(), FBracketBkColor->Color(), FBracketStyles->Style());
    };
    connect(FBracketColor, &TColorLookupComboBox::colorChosen, this, writeLook);
    connect(FBracketBkColor, &TColorLookupComboBox::colorChosen, this, writeLook);
    connect(FBracketStyles, &TStyleChecks::styleChanged, this, writeLook);
    // Unifying uses the colour shown in the box, and only after an OK to the prompt.
    connect(unifyColor, &QPushButton::clicked, this, [this] {
        if (Ask(this, TStyleEdit::kUnifyBracketColorPrompt, TQuestion::OkCancel) == TAnswer::Ok)
            FEdit.UnifyBracketColor(FBracketColor->Color());
    });
    connect(unifyBk, &QPushButton::clicked, this, [this] {
        if (Ask(this, TStyleEdit::kUnifyBracketBkColorPrompt, TQuestion::OkCancel) == TAnswer::Ok)
            FEdit.UnifyBracketBkColor(FBracketBkColor->Color());
    });
    return page;
}

// Signals from the style box are blocked while it is cleared and refilled with the list's names.
// The label text and whether the box can be used come from FEdit.
void TStyleDialog::FillStyleBox() {
    const QSignalBlocker block(FStyleBox);
    FStyleBox->clear();
    for (int i = 0; i < FEdit.List().StyleCount(); ++i) FStyleBox->addItem(QString::fromStdString(FEdit.List().StyleNames(i)));
    FStyleLabel->setText(Q(FEdit.StyleLabel()));
    FStyleBox->setEnabled(FEdit.StyleBoxEnabled());
}

// Copies the working copy into every control with FLoading set, so widget signals write nothing
// back. FLoading is cleared before LoadColorItem and LoadBracket, which guard themselves, and
// before enabling and the preview are refreshed.
void TStyleDialog::LoadControls() {
    FLoading = true;
    const TEditorProp& p = FEdit.Prop();
    FStyleBox->setCurrentIndex(FEdit.StyleIndex());
    // A mode outside 0..kStyleModeCount-1 shows the first mode.
    FModeBox->setCurrentIndex(FEdit.Mode() < kStyleModeCount ? FEdit.Mode() : 0);
    for (auto& [field, widget] : FFields) {
        // Each registered widget gets its field text in the way its kind takes it: line edit,
        // combo edit text or plain text. The empty problem clears any marker left from earlier
        // edits.
        const QString text = Q(FEdit.FieldText(field));
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->setEditText(text);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            memo->setPlainText(text);
        ShowFieldProblem(widget, {});
    }
    FFontList->SetFontName(QString::fromStdString(p.Font().Name()));
    FTabs[FEdit.TabIndex()]->setChecked(true);
    for (int i = 0; i < int(FColorSwatches.size()); ++i) FColorSwatches[std::size_t(i)]->SetColor(FEdit.ColorSetting(i));
    for (int i = 0; i < FSwitches->count(); ++i) FSwitches->item(i)->setCheckState(FEdit.Switch(i) ? Qt::Checked : Qt::Unchecked);

    FRulerVisible->setChecked(p.Ruler().Visible());
    (p.Ruler().GaugeRange() == 8 ? FGauge8 : FGauge10)->setChecked(true);
    FRulerColor->SetColor(p.Ruler().Color());
    FRulerBkColor->SetColor(p.Ruler().BkColor());
    FLeftbarVisible->setChecked(p.Leftbar().Visible());
    FLeftbarColor->SetColor(p.Leftbar().Color());
    FLeftbarBkColor->SetColor(p.Leftbar().BkColor());
    (p.Leftbar().ShowNumberMode() == nmLine ? FNumberLine : FNumberRow)->setChecked(true);

    FWordWrap->setChecked(p.WordWrap());
    FLeading->setChecked(p.WrapOption().Leading());
    FFollowPunctuation->setChecked(p.WrapOption().FollowPunctuation());
    FFollowRetMark->setChecked(p.WrapOption().FollowRetMark());
    FWordBreak->setChecked(p.WrapOption().WordBreak());

    FColorItems->SetItems(FEdit.ColorItems());
    FUrl->setChecked(p.View().Url());
    FMail->setChecked(p.View().Mail());
    FBrackets->clear();
    for (const std::string& row : FEdit.BracketRows()) FBrackets->addItem(Q(row));
    // The first bracket row is selected when there is one; otherwise none is.
    FBrackets->setCurrentRow(FBrackets->count() ? 0 : -1);
    FLoading = false;
    LoadColorItem();
    LoadBracket();
    UpdateEnabling();
    UpdatePreview();
}

// Saves FLoading and restores it afterwards, so it works both from LoadControls and from the
// page's handlers. The side controls are enabled only while an item is current.
void TStyleDialog::LoadColorItem() {
    const bool loading = FLoading;
    FLoading = true;
    const TColorItemEditor& items = FEdit.ColorItems();
    FColorItems->SetFallbacks(items.TextFallback(), items.BkFallback());
    const bool any = items.Current() >= 0;
    FItemColorCheck->setChecked(items.ColorChecked());
    FItemBkColorCheck->setChecked(items.BkColorChecked());
    FItemColor->SetColor(items.ShownColor());
    FItemBkColor->SetColor(items.ShownBkColor());
    for (QWidget* w : std::initializer_list<QWidget*>{FItemColorCheck, FItemBkColorCheck, FItemColor, FItemBkColor, FItemStyles})
        w->setEnabled(any);
    FLoading = loading;
    FItemStyles->SetStyle(items.Style());
}

// Loads the selected bracket's texts, colours and style. With no valid row, only the colours go
// back to their defaults and the texts stay as they were. Delete is enabled only while a row is
// selected.
void TStyleDialog::LoadBracket() {
    const int row = FBrackets->currentRow();
    const TEditorBracketCollection& b = FEdit.Prop().View().Brackets();
    const bool loading = FLoading;
    FLoading = true;
    if (row >= 0 && row < b.Count()) {
        FBracketLeft->setText(Q(FEdit.BracketLeft(row)));
        FBracketRight->setText(Q(FEdit.BracketRight(row)));
        const TFountainColor& c = b.Items(row)->ItemColor();
        FBracketColor->SetColor(c.Color());
        FBracketBkColor->SetColor(c.BkColor());
        FBracketStyles->SetStyle(c.Style());
    } else {
        FBracketColor->SetColor(clWindowText);
        FBracketBkColor->SetColor(clWindow);
    }
    FBracketDelete->setEnabled(row >= 0);
    FLoading = loading;
}

// The text-colour, reserved-words and bracket pages are visible only when DefaultModePagesShown is
// true. The three panels follow FEdit's own rules.
void TStyleDialog::UpdateEnabling() {
    FRulerPanel->setEnabled(FEdit.RulerPanelEnabled());
    FLeftbarPanel->setEnabled(FEdit.LeftbarPanelEnabled());
    FWrapPanel->setEnabled(FEdit.WrapPanelEnabled());
    const bool defaultMode = FEdit.DefaultModePagesShown();
    for (int page : {FTextColorPage, FWordsPage, FBracketPage}) FPages->setTabVisible(page, defaultMode);
}

// Returns at once when there is no preview. Otherwise it applies the working style, marks
// included, to the preview editor, then repaints it and the colour-item list.
void TStyleDialog::UpdatePreview() {
    if (!FPreview) return;
    ApplyStyle(FEdit.Working(), *FPreview, &FPreview->MarksOrvane());
    FPreview->viewport()->update();
    if (FColorItems) FColorItems->Refresh();
}

// When Apply reports no problem, the dialog closes. Otherwise the message is shown, the tab
// holding the field's widget is brought forward and the widget gets focus. A field with no
// registered widget gets only the message.
void TStyleDialog::accept() {
    const auto problem = FEdit.Apply();
    if (!problem) {
        QDialog::accept();
        return;
    }
    ShowErrorMessage(this, problem->Message);
    QWidget* field = FFields[problem->Field];
    for (int i = 0; field && i < FPages->count(); ++i)
        if (FPages->widget(i)->isAncestorOf(field)) FPages->setCurrentIndex(i);
    if (field) field->setFocus();
}

// The list dialog works on the shared list and may change index. When it returns true, that index
// is reloaded; otherwise -1 is passed along with the name shown before. FillStyleBox runs first,
// so the box holds the new names when LoadControls selects one.
void TStyleDialog::RunStyleList() {
    int index = FEdit.StyleIndex();
    const std::string shown = FEdit.List().StyleNames(index);
    bool changed = false;
    const bool closed = ShowStyleListDialog(this, FEdit.List(), index, &changed);
    if (changed) FEdit.NoteListChanged();
    FillStyleBox();
    FEdit.ReloadAfterListChange(closed ? index : -1, shown);
    LoadControls();
}

// Mode colours are saved to the list afterwards, whatever the fountains dialog did.
void TStyleDialog::RunFountains() {
    ShowFountainsDialog(this, FEdit.List(), FEdit.Prop().Font().Color(), FEdit.Prop().Color());
    FEdit.List().Save(sscModeColors);
}

// Runs the dialog modally and returns true on OK. ListChanged, when given, is filled whether the
// dialog was accepted or not.
bool ShowStyleDialog(QWidget* Owner, TOrvaneStyleList& List, const std::string& FileName, bool* ListChanged) {
    TStyleDialog dialog(Owner, List, FileName);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ListChanged) *ListChanged = dialog.ListChanged();
    return ok;
}

}  // namespace orvane
