#pragma once
#include "Form.h"
#include "PickerPanel.h"

class Dataset;
class DatasetModel;
class QHBoxLayout;

// The modal picker (goods, members, suppliers, employees, gifts): the grid grid on the
// shared dataset over the PickerPanel. Showing empties the search edits and searches once;
// every keystroke in them searches again. A picker hands what was picked to its opener as
// a value, through a signal of its own, just before it closes.
//
// How a new picker uses it:
//     SupplierPicker::SupplierPicker(QWidget *parent)
//         : SearchPicker(parent, u"TFghs2"_s, u"选择厂商资料"_s, DM1->suppliersModel,
//                        {u"按厂商名称名称"_s, u"Edit1"_s}, {u"按联系地址查询"_s, u"Edit2"_s},
//                        u"没有厂商可选择！"_s)
//     {
//         grid->addColumn(u"mc"_s, u"厂商名称"_s, 200);   …
//     }
//     Query SupplierPicker::statement() const { … Conditions … }
//     void SupplierPicker::select()
//     {
//         emit picked(dataset()->text(u"mc"_s));
//         accept();
//     }
//     void SupplierPicker::add() { … the entry dialog in add mode … }
// and its opener:
//     SupplierPicker picker(this);
//     connect(&picker, &SupplierPicker::picked, supplierEdit, &QLineEdit::setText);
//     Modal::run(&picker);
class SearchPicker : public Form {
    Q_OBJECT
public:
    SearchPicker(QWidget *parent, const QString &name, const QString &caption,
                 DatasetModel *source, const PickerPanel::Search &first, const PickerPanel::Search &second,
                 const QString &emptyText);

    DbGrid *grid = nullptr;
    PickerPanel *panel = nullptr;
    QPushButton *cha = nullptr;
    QPushButton *xuan = nullptr;
    QPushButton *xin = nullptr;
    QPushButton *guan = nullptr;

    Dataset *dataset() const;

protected:
    virtual Query statement() const = 0;
    virtual void select() = 0;
    virtual void add() {}
    // What showing does: empty the search edits and search once.
    virtual void FormShow();
    void showEvent(QShowEvent *e) override;
    // The row holding the grid; a category tree goes in front of it.
    QHBoxLayout *body() const { return m_body; }

private:
    QHBoxLayout *m_body = nullptr;
};
