#pragma once
#include "ui/EntryDialog.h"

class QLineEdit;

// Adds suppliers (staying open for the next one) or modifies the supplier list's current row.
class SupplierDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit SupplierDialog(QWidget *parent = nullptr);
    // The add dialog as the supplier list's "新增" opens it (the supplier picker's too).
    static void addSuppliers(QWidget *parent);

    QLineEdit *Edit1 = nullptr;   // 名称 mc
    QLineEdit *Edit2 = nullptr;   // 联系人 lxr
    QLineEdit *Edit3 = nullptr;   // 联系方式 lxdh
    QLineEdit *Edit4 = nullptr;   // 联系地址 lxdz
    QLineEdit *Edit5 = nullptr;   // 传真号码 lxcz
    QLineEdit *Edit6 = nullptr;   // 邮政编码 yb, digits only
    QLineEdit *Edit7 = nullptr;   // 开户银行 yhmc
    QLineEdit *Edit8 = nullptr;   // 银行帐号 yhzh
    QLineEdit *Edit9 = nullptr;   // 备注说明 bz

protected:
    void clearForNext() override;
    void showEvent(QShowEvent *e) override;

private:
    QList<QLineEdit *> edits() const { return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9}; }
};
