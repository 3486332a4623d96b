#pragma once
#include "Fixture.h"
#include "SalesFixture.h"
#include "app/MainWindow.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include <QtTest>

// The main window after a login (the administrator unless told otherwise; "收银员" is an
// operator without rights), on the counter's seed data, with message boxes and dialogs
// answered by the test.
struct ShopFixture {
    TestDb db;
    MsgSpy msgs;
    ModalDriver modal;
    std::unique_ptr<MainWindow> main;

    explicit ShopFixture(const QString &user = QString::fromUtf16(Schema::AdminName))
    {
        SalesFx::seed(db);
        db.exec(QStringLiteral("INSERT INTO yhsz (yhmc,yhmm) VALUES ('收银员','1')"));
        db.dm()->operators->reopen(Query({QStringLiteral("select * from yhsz where yhmc=?")}, {user}));
        main = std::make_unique<MainWindow>();
        main->show();
        main->activateWindow();
        QTest::qWaitForWindowActive(main.get());
    }
    QString val(const QString &sql) { return SalesFx::text(db, sql); }
};
