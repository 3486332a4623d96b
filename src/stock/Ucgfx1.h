#pragma once
#include "ui/DocumentList.h"
#include <QPointer>

class QFrame;
class QLabel;
class QToolButton;

// "采购入库": purchase lines, today's unless a query found others, with their total
// quantity and amount. Each line is saved audited and posted to stock at once; "反审"
// takes the posting back so the line can be modified.
class TFcgfx1 : public DocumentList {
    Q_OBJECT
public:
    explicit TFcgfx1(QWidget *parent = nullptr);
    // The main menu's and the toolbar's "采购".
    static void openWindow();

    QFrame *Shape2 = nullptr;
    QLabel *StaticText1 = nullptr;
    QToolButton *SBbq = nullptr;   // 打印标签

protected:
    void addRow() override;
    void modifyRow() override;
    void unauditRow() override;
    void openQuery() override;
    TFdyList *printLayout() const override;
    ListPrint printJob() const override;
};

extern QPointer<TFcgfx1> Fcgfx1;
