#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Dataset;
class QComboBox;
class QDateEdit;
class QLineEdit;

// The fields of an entry dialog and the columns they stand for, written down once: the
// same table fills the dialog from the current row ("修改") and writes the row on save.
//
//     EmployeeDialog::EmployeeDialog(QWidget *parent) : EntryDialog(parent, u"TFtjyg1"_s)
//     {
//         …
//         fieldMap().text(u"xm"_s, nameEdit)           // saved trimmed
//                   .combo(u"xb"_s, sexCombo)          // the typed or chosen text, trimmed
//                   .number(u"jbgz"_s, salaryEdit)     // shown as "2500.5", saved as a Decimal
//                   .date(u"rq"_s, hiredDate);         // stored as "yyyy-MM-dd"
//     }
//     // the opener, for "修改":
//     dlg.fieldMap().fill(*dataset());
//     // save(): after the checks
//     q->append();                    // or q->edit()
//     fieldMap().write(*q);           // then the columns no field shows (dates, flags)
//     q->post();
//
// Numbers are shown in their shortest text ("12.3", "0") and saved as Decimal (an empty
// number edit saves null); Round2 saves them with the mask "0.00" (half to even).
class FieldMap {
public:
    enum Option {
        Trimmed = 0x0,   // text saved without surrounding blanks (the usual)
        AsTyped = 0x1,   // text saved exactly as typed
        Round2 = 0x2,    // number saved rounded to two decimals
    };
    Q_DECLARE_FLAGS(Options, Option)

    FieldMap &text(const QString &column, QLineEdit *edit, Options options = Trimmed);
    FieldMap &number(const QString &column, QLineEdit *edit, Options options = Trimmed);
    FieldMap &combo(const QString &column, QComboBox *box, Options options = Trimmed);
    FieldMap &date(const QString &column, QDateEdit *edit);
    // A field of its own kind: fill gets the column's text (may be empty when only
    // written); write answers the value to save, or nothing to leave the column alone.
    FieldMap &custom(const QString &column, std::function<void(const QString &)> fill,
                     std::function<std::optional<QVariant>()> write = {});

    // Every field from the dataset's current row.
    void fill(const Dataset &ds) const;
    // Every field into the dataset's row being edited or added (setField per column).
    void write(Dataset &ds) const;

private:
    struct Field {
        QString column;
        std::function<void(const QString &)> fill;
        std::function<std::optional<QVariant>()> write;
    };
    QList<Field> m_fields;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FieldMap::Options)
