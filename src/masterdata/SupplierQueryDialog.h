#pragma once
#include "ui/QueryDialog.h"

class QLineEdit;

// "按条件查询" of the supplier list: the name always, contact, phone and address when typed.
class SupplierQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    explicit SupplierQueryDialog(QWidget *parent = nullptr);
    QLineEdit *nameEdit = nullptr;   // 名称
    QLineEdit *contactEdit = nullptr;   // 联系人
    QLineEdit *phoneEdit = nullptr;   // 联系方式
    QLineEdit *addressEdit = nullptr;   // 联系地址

    Query statement() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;
};
