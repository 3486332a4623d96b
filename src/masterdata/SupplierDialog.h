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

    QLineEdit *nameEdit = nullptr;   // 名称 mc
    QLineEdit *contactEdit = nullptr;   // 联系人 lxr
    QLineEdit *phoneEdit = nullptr;   // 联系方式 lxdh
    QLineEdit *addressEdit = nullptr;   // 联系地址 lxdz
    QLineEdit *faxEdit = nullptr;   // 传真号码 lxcz
    QLineEdit *postcodeEdit = nullptr;   // 邮政编码 yb, digits only
    QLineEdit *bankEdit = nullptr;   // 开户银行 yhmc
    QLineEdit *accountEdit = nullptr;   // 银行帐号 yhzh
    QLineEdit *remarkEdit = nullptr;   // 备注说明 bz

protected:
    void clearForNext() override;
    void showEvent(QShowEvent *e) override;

private:
    QList<QLineEdit *> edits() const { return {nameEdit, contactEdit, phoneEdit, addressEdit, faxEdit, postcodeEdit, bankEdit, accountEdit, remarkEdit}; }
};
