#pragma once
#include "ui/EntryDialog.h"
#include "ui/Form.h"
#include "data/DataModule.h"

class Dataset;
class DatasetModel;
class DbGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The one-column lookup lists (categories, units, stock-in and stock-out kinds): a modal
// window that is both the table's maintenance list and a picker. Each member of the
// family is this class with its Kind (the table, the texts, whether it sorts on a title
// click, whether it modifies). Select hands the chosen value to the opener through
// picked(); opened from the menu, nobody takes it.
//
// How a new member is made: a Kind in its unit file and a one-line subclass, e.g.
//     class CategoryList : public LookupList { public: explicit CategoryList(QWidget *p) : LookupList(p, kind()) {} … };
// and its add dialog, a LookupEntry with the same Kind.
struct LookupKind {
    QString window;          // "TFlb1"
    QString caption;         // "商品类别设置"
    Dataset *DataModule::*dataset = nullptr;        // &DataModule::categories
    DatasetModel *DataModule::*source = nullptr;    // &DataModule::categoriesModel
    QString table;           // "lb"
    QString column;          // "lb"
    QString title;           // grid title "类别"
    bool titleSort = true;
    bool modify = false;     // popup modifyItem "修改"
    QString selectEmpty;     // "没有类别可选择！"
    QString modifyEmpty;
    QString deleteEmpty;
    QString deleteQuestion;  // "确定要删除此类别么？"
    QString keep;            // a value that can't be deleted (the level "无卡顾客"), empty when none
    QString keepText;        // the refusal when deleting it
    QString dialog;          // "TFtjlb1"
    QString addCaption;      // "新增商品类别"
    QString modifyCaption;
    QString label;           // the add dialog's edit label "类别"
    QString emptyText;       // "类别不可为空！"
    QString duplicateText;   // "类别不可重复！"
};

class LookupEntry;

class LookupList : public Form {
    Q_OBJECT
public:
    LookupList(QWidget *parent, const LookupKind &kind);

    QPushButton *xuan = nullptr;
    QPushButton *xin = nullptr;
    QPushButton *chu = nullptr;
    QPushButton *guan = nullptr;
    DbGrid *grid = nullptr;
    QMenu *popupMenu = nullptr;   // none on the lists that do not modify
    QAction *modifyItem = nullptr;
    QAction *deleteItem = nullptr;

    const LookupKind &kind() const { return m_kind; }
    Dataset *dataset() const { return m_ds; }

signals:
    void picked(const QString &value);

protected:
    void showEvent(QShowEvent *e) override;
    // The add/modify dialog of this list, made per use (the stock kinds share one).
    virtual LookupEntry *makeDialog();
    // Hands the current row to the opener, just before the list closes.
    virtual void choose();

private:
    void FormShow();
    void xuanClick();
    void xinClick();
    void modifySelected();
    void chuClick();
    LookupKind m_kind;
    Dataset *m_ds;
};

// The add/modify dialog of a lookup list: one labelled edit valueEdit.
// Enter in valueEdit saves; an add keeps the dialog open with valueEdit emptied for the next value.
class LookupEntry : public EntryDialog {
    Q_OBJECT
public:
    LookupEntry(QWidget *parent, const LookupKind &kind);
    QLineEdit *valueEdit = nullptr;
    QLabel *valueLabel = nullptr;

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;
    virtual bool adding() const { return isAdd(); }

private:
    LookupKind m_kind;
};
