#pragma once
#include "Fixture.h"
#include "GoodsFixture.h"   // Receiver, the stand-in for a picker's opener
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

// A fresh database with the message boxes and modal dialogs scripted, and a few helpers
// to read back what was stored.
struct PartiesFx {
    TestDb db;
    MsgSpy msgs;
    ModalDriver modal;

    DataModule *dm() const { return db.dm(); }
    // One column of a table, in id order, nulls as "null".
    QStringList column(const QString &table, const QString &col, const QString &where = {})
    {
        QStringList out;
        const auto rows = dm()->connection.rows(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY id").arg(col, table, where));
        for (const QVariantList &r : rows)
            out << (r[0].isNull() ? QStringLiteral("null") : Dataset::toText(r[0]));
        return out;
    }
    QString value(const QString &sql) { return Dataset::toText(db.scalar(sql)); }
    // The values of one column of a dataset's rows, in the order it holds them.
    static QStringList shown(Dataset *ds, const QString &col)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << Dataset::toText(ds->valueAt(r, ds->fieldIndex(col)));
        return out;
    }
};

// A list window opened for a test and closed (and freed) before the database goes.
template <class T>
struct OpenWindow {
    QPointer<T> w;
    explicit OpenWindow(T *window) : w(window) { w->show(); }
    ~OpenWindow()
    {
        if (w)
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    T *operator->() const { return w.data(); }
};
