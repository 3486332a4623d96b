#pragma once
#include "Fixture.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "stock/logic/PointsExchange.h"
#include <QCoreApplication>
#include <QPointer>

// Members 8001 张三 (100 points) and O'Neil (30), the employee 李四, the gifts A1 靠枕
// (5 in stock at 10, 50 points each) and B2 水杯 (1 at 3, 20 points), and the purchases
// of the statistics tests when asked for. Message boxes and dialogs are scripted.
struct ExchangeFx {
    TestDb db;
    MsgSpy msgs;
    ModalDriver modal;

    explicit ExchangeFx(TestDb::Engine engine = TestDb::defaultEngine()) : db(engine)
    {
        db.exec(QStringLiteral("INSERT INTO kh (bm, mc, dj, zk, zjf, zxf) VALUES "
                               "('8001', '张三', '金卡', 0.9, 100, 0), ('O''1', 'O''Neil', '金卡', 1, 30, 0)"));
        db.exec(QStringLiteral("INSERT INTO yg (xm) VALUES ('李四')"));
        db.exec(QStringLiteral("INSERT INTO zp (txm, ppgg, dw, sl, jg, je, jfjs) VALUES "
                               "('A1', '靠枕', '个', 5, 10, 50, 50), ('B2', '水杯', '个', 1, 3, 3, 20)"));
    }
    DataModule *dm() const { return db.dm(); }
    QString val(const QString &sql) { return Dataset::toText(db.scalar(sql)); }
    // Every row of the tables an exchange touches, to show that a refusal changed nothing.
    QString snapshot()
    {
        QString out;
        for (const char *t : {"kh", "zp", "duihuan"})
            for (const QVariantList &r : dm()->connection.rows(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(t)))) {
                for (const QVariant &v : r)
                    out += Dataset::toText(v) + u'|';
                out += u'\n';
            }
        return out;
    }
    // An exchange of today for a member and a gift (its points per unit from the table).
    PointsExchange::Line line(const QString &card, const QString &txm, const QString &sl)
    {
        PointsExchange::Line l;
        l.rq = QDate::currentDate();
        l.hybm = card;
        l.hymc = Dataset::toText(dm()->connection.scalar(QStringLiteral("SELECT mc FROM kh WHERE bm=?"), {card}));
        l.jsr = QStringLiteral("李四");
        const auto g = dm()->connection.rows(QStringLiteral("SELECT txm, ppgg, dw, jfjs FROM zp WHERE txm=?"), {txm});
        l.txm = txm;
        l.ppgg = g.value(0).value(1).toString();
        l.dw = g.value(0).value(2).toString();
        l.jfjs = Dataset::toDecimal(g.value(0).value(3));
        l.sl = Decimal::fromString(sl);
        l.bcjf = PointsExchange::pointsFor(l.jfjs, l.sl);
        return l;
    }
    // The exchanges in entry order, the list's dataset on the last.
    void openExchanges()
    {
        dm()->pointsExchanges->reopen(QStringLiteral("SELECT * FROM duihuan ORDER BY id"));
        dm()->pointsExchanges->last();
    }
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
