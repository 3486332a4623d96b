#pragma once
#include "ui/ListWindow.h"
#include "data/Query.h"
#include "ui/QueryDialog.h"
#include "ui/DatePair.h"
#include <QPointer>

class QComboBox;
class QLineEdit;
class QToolButton;

// "操作日志" (the administrator's): the audit trail, every insert, update and delete of
// goods, members, stock, bills, purchases, stock moves, exchanges, debts, income and
// expenses, operators and rights; today's records when it opens, newest last.
class AuditLogWindow : public ListWindow {
    Q_OBJECT
public:
    explicit AuditLogWindow(QWidget *parent = nullptr);
    ~AuditLogWindow() override;
    static void openWindow();

    QToolButton *queryButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;

protected:
    void FormShow() override;

private:
    AuditLogWindow(Dataset *trail, QWidget *parent);
    Dataset *m_trail;
};

extern QPointer<AuditLogWindow> auditLogWindow;

// Its "按条件查询": a date range, the operator, the table and the bill number.
class AuditLogQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    explicit AuditLogQueryDialog(AuditLogWindow *list);
    DatePair::Range dates;
    QLineEdit *operatorEdit = nullptr;
    QComboBox *tableCombo = nullptr;
    QLineEdit *billNumberEdit = nullptr;

    // The statement of what is filled in.
    Query statement() const;
    // The tables by the names the window shows, "全部" first.
    static QStringList tableCaptions();

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    AuditLogWindow *m_list;
};
