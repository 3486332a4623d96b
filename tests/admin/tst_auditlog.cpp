/*
 * Tests the audit trail kept in table czrz on a file database. It checks which changes to which
 * tables are recorded, with the table, action, operator and counter id. It also checks how updates
 * and passwords read in the record text. Finally it checks that the audit window refuses anyone
 * but the system administrator and filters by dates, operator, table and bill number.
 * Session::current supplies the operator named in each record.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "admin/AuditLogWindow.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "util/DatabaseChoice.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The file's own audit trail: every insert, update and delete of an audited table with
// who, where and what changed; and its window, the administrator's, with its filters.
class AuditLogTest : public QObject {
    Q_OBJECT
private slots:
    // The session is shared; clearing it after each test keeps one test's operator out of the
    // next.
    void cleanup() { Session::current().clear(); }

    void theFileRecordsEveryChange()
    {
        TestDb db(TestDb::File);
        Session::current().set(u"收银员甲"_s, {Session::Right::Sales});
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,xj,kcsl) VALUES ('6901','纯棉枕套','个',20,10)"_s);
        db.exec(u"UPDATE sp SET xj=25 WHERE txm='6901'"_s);
        // Five records are expected: the sp insert, the one real sp update, the xsglz insert and
        // delete, and the yhsz update.
        db.exec(u"UPDATE sp SET xj=25 WHERE txm='6901'"_s);   // nothing changes: nothing recorded
        db.exec(u"INSERT INTO xsglz (dh,shbj) VALUES ('XS202401010001','已审核')"_s);
        db.exec(u"DELETE FROM xsglz"_s);
        db.exec(u"UPDATE yhsz SET yhmm='x' WHERE yhmc='系统管理员'"_s);
        db.exec(u"INSERT INTO lb (lb) VALUES ('不记录的')"_s);   // categories are not audited
        // The gt column holds the counter id reported by DatabaseChoice::counterId.
        const QString counter = DatabaseChoice::counterId();
        QCOMPARE(db.scalar(u"SELECT count(*) FROM czrz"_s).toLongLong(), 5);
        QCOMPARE(db.scalar(u"SELECT group_concat(bm || '/' || cz || '/' || czy || '/' || gt, '|') FROM czrz"_s).toString(),
                 QStringList({u"sp/新增/收银员甲/"_s + counter, u"sp/修改/收银员甲/"_s + counter,
                              u"xsglz/新增/收银员甲/"_s + counter, u"xsglz/删除/收银员甲/"_s + counter,
                              u"yhsz/修改/收银员甲/"_s + counter})
                     .join(u'|'));
        // An update lists only the changed columns as old → new, with numbers written as reals.
        QCOMPARE(db.scalar(u"SELECT nr FROM czrz WHERE bm='sp' AND cz='修改'"_s).toString(), u"xj: 20.0 → 25.0"_s);
        QVERIFY(db.scalar(u"SELECT nr FROM czrz WHERE bm='sp' AND cz='新增'"_s).toString().contains(u"kcsl=10.0; lb=; ms=; ppgg=纯棉枕套"_s));
        QCOMPARE(db.scalar(u"SELECT dh FROM czrz WHERE bm='xsglz' AND cz='删除'"_s).toString(), u"XS202401010001"_s);
        // A password shows as changed, never as itself.
        QCOMPARE(db.scalar(u"SELECT nr FROM czrz WHERE bm='yhsz'"_s).toString(), u"yhmm: ****** → ******"_s);
        // No record may hold the stored hash text.
        QVERIFY(!db.scalar(u"SELECT group_concat(nr) FROM czrz"_s).toString().contains(u"pbkdf2"_s));
    }

    void theWindowIsTheAdministrators()
    {
        TestDb db(TestDb::File);
        // Holding the SystemSettings right is not enough for this window. The window pointer stays
        // null and a single refusal message is shown.
        Session::current().set(u"收银员甲"_s, {Session::Right::SystemSettings});
        MsgSpy msgs;
        AuditLogWindow::openWindow();
        QVERIFY(!auditLogWindow);
        QCOMPARE(msgs.texts(), QStringList{u"对不起，只有系统管理员可以查看操作日志！"_s});
    }

    void filtersByDateOperatorTableAndBill_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("table");   // index in the drop-down, 0 all
        QTest::addColumn<QString>("bill");
        QTest::addColumn<int>("rows");
        // Counts come from the four records made today: 系统管理员's two xsglz inserts and one xsfx
        // insert, and 店长's sp insert.
        QTest::newRow("all") << QString() << 0 << QString() << 4;
        QTest::newRow("operator") << u"店长"_s << 0 << QString() << 1;
        QTest::newRow("table") << QString() << AuditLogQueryDialog::tableCaptions().indexOf(u"销售单"_s) << QString() << 2;
        // "0002" matches both records of bill XS202401010002, so a part of the bill number is
        // enough to match.
        QTest::newRow("bill") << QString() << 0 << u"0002"_s << 2;
        QTest::newRow("all three") << u"系统管理员"_s << AuditLogQueryDialog::tableCaptions().indexOf(u"销售明细"_s)
                                   << u"XS2024"_s << 1;
        // The quote is taken as part of the operator name, which matches no record.
        QTest::newRow("a quote") << u"x' OR '1'='1"_s << 0 << QString() << 0;
    }

    void filtersByDateOperatorTableAndBill()
    {
        QFETCH(QString, op);
        QFETCH(int, table);
        QFETCH(QString, bill);
        QFETCH(int, rows);
        TestDb db(TestDb::File);
        Session::current().set(u"系统管理员"_s, Session::allRights());
        db.exec(u"INSERT INTO xsglz (dh,shbj) VALUES ('XS202401010001','已审核'),('XS202401010002','已审核')"_s);
        db.exec(u"INSERT INTO xsfx (dh,txm) VALUES ('XS202401010002','6901')"_s);
        Session::current().set(u"店长"_s, Session::allRights());
        db.exec(u"INSERT INTO sp (txm,ppgg,dw) VALUES ('6901','纯棉枕套','个')"_s);
        // An older record, outside the dates asked for.
        db.exec(u"INSERT INTO czrz (sj,czy,bm,cz) VALUES ('2020-01-01 10:00:00','系统管理员','sp','新增')"_s);
        Session::current().set(u"系统管理员"_s, Session::allRights());

        AuditLogWindow::openWindow();
        QVERIFY(auditLogWindow);
        // The first view shows only today's four records, without the 2020 one.
        QCOMPARE(auditLogWindow->dataset()->recordCount(), 4);   // today's
        ModalDriver modal;
        // The driver fills the query dialog once it opens as a modal. modal.opened records the
        // name of each dialog it met.
        modal.drivers.push_back([&](QDialog *d) {
            auto *q = qobject_cast<AuditLogQueryDialog *>(d);
            q->dates.box->setChecked(true);
            q->dates.from->setDate(QDate::currentDate().addDays(-1));
            q->dates.to->setDate(QDate::currentDate());
            q->operatorEdit->setText(op);
            q->tableCombo->setCurrentIndex(table);
            q->billNumberEdit->setText(bill);
            q->queryButton->click();
        });
        auditLogWindow->queryButton->click();
        QCOMPARE(modal.opened, QStringList{u"TFcxczrz1"_s});
        QCOMPARE(auditLogWindow->dataset()->recordCount(), rows);
        // The window is closed and deleted, so the next test opens a fresh one.
        auditLogWindow->close();
        delete auditLogWindow;
    }
};

ODV_TEST(AuditLogTest)
#include "tst_auditlog.moc"
