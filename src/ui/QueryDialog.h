#pragma once
#include "Form.h"
#include "data/Query.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The query dialog of every list ("按条件查询"): fields in labelled rows, the hidden mode
// label (modeLabel) where an opener sets one, and the buttons "查询" (queryButton) and "关闭"
// (closeButton, Esc). Enter in an edit moves on; the last field is usually set to click queryButton.
//
// How a new query dialog uses it:
//     SupplierQueryDialog::SupplierQueryDialog(QWidget *parent) : QueryDialog(parent, u"TFcxghs1"_s)
//     {
//         nameEdit = addEdit(u"厂商名称"_s, u"Edit1"_s);      // member by role, objectName as designed
//         contactEdit = addEdit(u"联系人"_s, u"Edit2"_s);
//         onEnter(contactEdit, [this] { queryButton->click(); });
//     }
//     void SupplierQueryDialog::query()                                     // queryButton, guarded
//     {
//         Conditions c;
//         c.like(u"mc"_s, nameEdit->text()).like(u"lxr"_s, contactEdit->text());
//         list->requery(c.query({u"SELECT * FROM ghs"_s}, {u"order by id"_s}));
//         accept();
//     }
// The dataset's reopen already resumes the grid's display when the statement fails.
class QueryDialog : public Form {
    Q_OBJECT
public:
    QueryDialog(QWidget *parent, const QString &name, const QString &caption = QStringLiteral("按条件查询"));

    QLabel *modeLabel = nullptr;   // the mode's text, set by the opener where there are several
    QPushButton *queryButton = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    virtual void query() = 0;

    QLineEdit *addEdit(const QString &caption, const QString &name);
    // Any other field (a drop-down list, a date picker) with its label on the next row.
    void addField(const QString &caption, QWidget *field);
    QGridLayout *fields() const { return m_fields; }

private:
    int nextRow() const;
    QGridLayout *m_fields = nullptr;
};
