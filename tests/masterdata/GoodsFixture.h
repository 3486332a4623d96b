#pragma once
#include "Fixture.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

// A fresh database with message boxes and modal dialogs scripted.
struct GoodsFx {
    TestDb db;
    MsgSpy msgs;
    ModalDriver modal;

    DataModule *dm() const { return db.dm(); }
    // A goods row: code, name, unit, category, sale price, flag (other columns fixed).
    void goods(const QString &txm, const QString &ppgg, const QString &dw, const QString &lb,
               const QString &xj = QStringLiteral("10"), const QString &ztbj = QStringLiteral("打折"));
    // One column of a table in id order (nulls as "null").
    QStringList column(const QString &table, const QString &col, const QString &where = {});
    QString value(const QString &sql) { return Dataset::toText(db.scalar(sql)); }
    int count(const QString &table) { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    // A column of what a dataset holds, in its order.
    static QStringList shown(Dataset *ds, const QString &col);
};

// A window shown for a test and closed (and freed) before the database goes.
template <class T>
struct Shown {
    QPointer<T> w;
    explicit Shown(T *window) : w(window) { w->show(); }
    ~Shown()
    {
        if (w)
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    T *operator->() const { return w.data(); }
    T *get() const { return w.data(); }
};
