#pragma once
#include "EntrySave.h"
#include "FieldMap.h"
#include "Form.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The add-or-modify dialog of every list: its mode ("新增" or "修改", set by the opener),
// labelled edits in rows, and the buttons "保存" (saveButton) and "关闭" (closeButton) at the
// bottom (Esc clicks closeButton). Enter in an edit moves on.
//
// How a new entry dialog uses it:
//     SupplierDialog::SupplierDialog(QWidget *parent) : EntryDialog(parent, u"TFtjghs1"_s)
//     {
//         nameEdit = addEdit(u"厂商名称"_s, u"Edit1"_s);       // member by role, objectName as designed
//         openingDebtEdit = addNumber(u"期初欠款"_s, u"Edit9"_s);              // number edit
//         onEnter(openingDebtEdit, [this] { saveButton->click(); });          // last field saves
//         fieldMap().text(u"mc"_s, nameEdit).number(u"qcqk"_s, openingDebtEdit);   // see FieldMap.h
//         saving().into(DM1->suppliers)                                        // see EntrySave.h
//             .require(nameEdit, u"名称不可为空！"_s)
//             .unique(u"ghs"_s, {{u"mc"_s, nameEdit}}, u"厂商不可重复！"_s);
//     }
//     void SupplierDialog::clearForNext() { … }                         // after an add
// saveButton then saves: the number edits checked and rounded, the row saved as stated, and
// the dialog accepted ("修改") or cleared for the next row ("新增"). A dialog whose save
// posts more than its row overrides save().
// The opener: dlg.setWindowTitle(u"新增供货商资料"_s); dlg.setMode(EntryDialog::Mode::Add);
// Modal::run(&dlg); for "修改" it also fills the dialog from the list's row:
// dlg.fieldMap().fill(*dataset());
class EntryDialog : public Form {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    Q_ENUM(Mode)

    EntryDialog(QWidget *parent, const QString &name);

    QPushButton *saveButton = nullptr;
    QPushButton *closeButton = nullptr;

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    bool isAdd() const { return m_mode == Mode::Add; }

    // The dialog's fields and their columns (filled for "修改", written on save).
    FieldMap &fieldMap() { return m_map; }

    // Blank number edits become "0"; the first that holds no number (or a minus where
    // none may be typed) is refused with a warning naming its label and gets the focus.
    // True when every number edit holds a number.
    bool checkNumbers();
    // Each number edit with more than two characters after its first "." gets its value
    // with the mask "0.00" (1.234 -> 1.23). Call after checkNumbers().
    void roundNumbers();

protected:
    // The save action of saveButton (run guarded): by default the row saved as saving() states.
    virtual void save();
    // The steps of the row's save (the dataset, checks, key columns, extra columns).
    EntrySave &saving() { return m_save; }
    // After an add was saved: the fields ready for the next row.
    virtual void clearForNext() {}

    // A label and an edit on the next row (or at row/col of the field grid).
    QLineEdit *addEdit(const QString &caption, const QString &name, int row = -1, int col = 0);
    // The same with the number key filter; registered for checkNumbers and roundNumbers.
    QLineEdit *addNumber(const QString &caption, const QString &name, bool allowMinus = false, int row = -1,
                         int col = 0);
    // Registers an edit built elsewhere as a number edit.
    void registerNumber(QLineEdit *edit, const QString &caption, bool allowMinus = false);
    // A read-only edit painted cream (a field filled by a picker).
    static void makeReadOnly(QLineEdit *edit);

    // The caption label of a field built by addEdit / addNumber.
    QLabel *labelOf(QWidget *field) const;
    // Field rows count from 0; addEdit without a row takes the next free one.
    QGridLayout *fields() const { return m_fields; }
    // The row holding the field grid; a side panel (a picture) goes after it.
    QHBoxLayout *content() const { return m_content; }
    QHBoxLayout *buttons() const { return m_buttons; }

private:
    struct NumberField {
        QLineEdit *edit;
        QString caption;
        bool allowMinus;
    };
    QList<NumberField> m_numbers;
    Mode m_mode = Mode::Add;
    FieldMap m_map;
    EntrySave m_save;
    QGridLayout *m_fields = nullptr;
    QHBoxLayout *m_content = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};
