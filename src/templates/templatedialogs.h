// The template dialogs: the add/edit dialog of one template and the template dialog with its
// groups. Both work on copies; only OK hands anything back.
#pragma once

#include "templates/templateforms.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace orvane {

class TAddCodeTemplateDialog2 : public QDialog {
    Q_OBJECT

public:
    TAddCodeTemplateDialog2(QWidget* Owner, const QString& Title, TAddCodeTemplateForm& Form);

    QComboBox* cmbGroup = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtCaption = nullptr;
    QLabel* lblException = nullptr;
    QPlainTextEdit* memCode = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TAddCodeTemplateForm& FForm;
};

// Shows the add/edit dialog titled Title on Template, the group choices taken from List; True
// and the edited fields in Template after OK.
bool EditCodeTemplate(QWidget* Owner, const QString& Title, TCodeTemplate2& Template, const TCodeTemplateList2& List);

class TCodeTemplateDialog : public QDialog {
    Q_OBJECT

public:
    TCodeTemplateDialog(QWidget* Owner, const TCodeTemplateList2& List);
    const TCodeTemplateForm& Form() const noexcept { return FForm; }

    QListWidget* lstGroup = nullptr;
    QTreeWidget* lstCodes = nullptr;
    QPlainTextEdit* memCode = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* actGroupDelete = nullptr;

    void AddTemplate();
    void EditTemplate();
    void DeleteTemplate();
    void DeleteGroup();
    void ResetTemplates();

private:
    // Shows the working copy: groups, rows, code and what may be pressed.
    void Refresh();
    void RefreshRows();
    void RefreshCode();

    TCodeTemplateForm FForm;
    bool FRefreshing = false;
};

// Shows the template dialog on a copy of List; after OK the copy replaces List and True is
// returned.
bool EditCodeTemplates(QWidget* Owner, TCodeTemplateList2& List);

}  // namespace orvane
