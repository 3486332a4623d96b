#pragma once
#include "ui/QueryDialog.h"

class QLineEdit;

// "按条件查询" of the supplier list: the name always, contact, phone and address when typed.
class SupplierQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    explicit SupplierQueryDialog(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;   // 名称
    QLineEdit *Edit2 = nullptr;   // 联系人
    QLineEdit *Edit3 = nullptr;   // 联系方式
    QLineEdit *Edit4 = nullptr;   // 联系地址

    Query statement() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;
};
