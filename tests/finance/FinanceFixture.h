#pragma once
#include "Fixture.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include <QDate>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

// A member 8001 张三, a supplier 供货甲, an employee 王五 for the finance windows' tests.
namespace FinanceFx {
inline QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
inline QString day8() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

inline void seed(TestDb &db)
{
    db.exec(QStringLiteral("INSERT INTO kh (bm,mc,dj,zk,zjf,zxf,ztbj) VALUES ('8001','张三','金卡',0.9,0,0,'可用'),"
                           "('80''02','O''Neil','金卡',1,0,0,'可用')"));
    db.exec(QStringLiteral("INSERT INTO ghs (mc) VALUES ('供货甲'),('供货乙')"));
    db.exec(QStringLiteral("INSERT INTO yg (xm,xb) VALUES ('王五','男')"));
}

inline QString text(TestDb &db, const QString &sql) { return Dataset::toText(db.scalar(sql)); }

// A driver for a picker: the row whose field holds the value is chosen with "选择".
inline std::function<void(QDialog *)> choose(const QString &field, const QString &value)
{
    return [field, value](QDialog *d) {
        auto *grid = d->findChild<DbGrid *>(QStringLiteral("DBGrid1"));
        QVERIFY(grid);
        QVERIFY2(grid->dataset()->locate(field, value), qPrintable(value));
        auto *xuan = d->findChild<QPushButton *>(QStringLiteral("xuan"));
        QVERIFY(xuan);
        xuan->click();
    };
}
} // namespace FinanceFx
