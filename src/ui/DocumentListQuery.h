#pragma once
#include "QueryDialog.h"
#include "data/Query.h"
#include <QStringList>

class Conditions;
class DocumentList;
class QCheckBox;
class QComboBox;
class QDateEdit;

// The query dialog of the document lists ("按条件查询"): the check box "日期从"
// (dateCheck) with the date pickers fromDate and toDate ("至"), which stay in order; a
// drop-down list (kindCombo) where the list has one; then the list's own edits. On show the
// edits are emptied, the box unticked, the drop-down on its first item and the dates from
// a month ago to today. "查询" runs conditions() through the list's query and closes.
//
//     PurchaseQueryDialog::PurchaseQueryDialog(PurchaseListWindow *list) : DocumentListQuery(list, u"TFcxcg1"_s, u"类型"_s,
//                                                         {u"全部"_s, u"进货"_s, u"退货"_s})
//     {
//         supplierEdit = addEdit(u"厂商"_s, u"Edit4"_s);  …  employeeEdit = addEdit(u"员工"_s, u"Edit3"_s);
//         finish(supplierEdit, codeEdit, employeeEdit);   // combo Enter → supplier, first focus
//                                                         // the code, Enter in employeeEdit queries
//     }
//     Query conditions() const override
//     {
//         Conditions c;
//         c.like(u"ghs"_s, supplierEdit->text()) … ;
//         dateLine(c);
//         return c.query({});
//     }
class DocumentListQuery : public QueryDialog {
    Q_OBJECT
public:
    // No combo items: no drop-down list.
    DocumentListQuery(DocumentList *list, const QString &name, const QString &comboCaption = {},
                      const QStringList &comboItems = {}, const QString &caption = QStringLiteral("按条件查询"));

    QCheckBox *dateCheck = nullptr;
    QDateEdit *fromDate = nullptr;
    QDateEdit *toDate = nullptr;
    QComboBox *kindCombo = nullptr;

    DocumentList *list() const { return m_list; }
    // The condition lines of what is filled in, with their values.
    virtual Query conditions() const = 0;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

    // After the edits: Enter in the drop-down list goes to comboNext, the dialog opens with
    // the focus on firstFocus, Enter in last runs the query.
    void finish(QWidget *comboNext, QWidget *firstFocus, QWidget *last);
    // The ticked date range on the column ("and rq>=?", "and rq<=?").
    void dateLine(Conditions &c, const QString &column = QStringLiteral("rq")) const;
    // The drop-down's "已审核" / "未审核" as "shbj=?"; any other item adds nothing.
    void auditLine(Conditions &c) const;

private:
    DocumentList *m_list;
    QWidget *m_first = nullptr;
};
