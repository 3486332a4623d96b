#include "Fixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "admin/logic/MoveToServer.h"
#include "app/LoginWindow.h"
#include "masterdata/logic/Lookup.h"
#include "admin/logic/Operators.h"
#include "admin/logic/Session.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DbError.h"
#include "data/Logins.h"
#include "data/Dataset.h"
#include "sales/logic/SalesBill.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"
#include "util/Password.h"

using namespace Qt::StringLiterals;

namespace {
// A shop's file with a settled bill, a cashier who holds only 销售管理, an operator who
// holds nothing, and one whose password the file keeps as typed; moved to a database of
// the test server by postgres.
struct MovedShop {
    TestDb file{TestDb::File};
    PgServer::TempDb server;
    MoveToServer::Result moved;

    MovedShop()
    {
        file.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,ztbj,xj,jj,kcsl,kcjg,kcje,jfjs) VALUES "
                  u"('6901','纯棉枕套','个','床品','打折',20,8,10,8,80,0.1)"_s);
        file.exec(u"INSERT INTO xsglz (dh,kdrq,rq,hybm,hymc,hjje,hjsl,shbj) VALUES "
                  u"('XS202401010001','2024-01-01','2024-01-01','0','无卡顾客',20,1,'已审核')"_s);
        file.exec(u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je) VALUES "
                  u"('XS202401010001','2024-01-01','6901','纯棉枕套','个',1,20,20)"_s);
        file.exec(u"INSERT INTO yhsz (yhmc,yhmm) VALUES ('收银员甲','%1'),('无权限','%2'),('店员丙','旧密码')"_s.arg(
            Password::hash(u"甲的密码"_s), Password::hash(u"none-1"_s)));
        file.exec(u"INSERT INTO quanxian (yh,qx) VALUES ('收银员甲','销售管理')"_s);
        file.dm()->connection.checkpoint();
        moved = MoveToServer::run(file.path(), server.conninfo());
    }

    // How a counter reaches the server: TLS to 127.0.0.1, the operator's own login.
    QString as(const QString &name, const QString &password) const
    {
        return u"server:"_s + qEnvironmentVariable("ORDAVIN_TEST_PG_TLS") + u" dbname="_s + server.name() + u' '
            + DatabaseChoice::loginConninfo(name, password);
    }
};

bool opens(const QString &location)
{
    try {
        Connection c;
        c.open(location, {});
        return true;
    } catch (const DbError &) {
        return false;
    }
}
} // namespace

// The server keeps the shop's rights: every operator is a login role with the password
// the file held, a cashier's direct writes outside his right are refused by the server,
// and what the program posts for him shows in the audit trail.
class ServerRightsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MovedShop> m_shop;
private slots:
    void cleanupTestCase() { m_shop.reset(); }

    void init()
    {
        ODV_NEED_SERVER();
        if (qEnvironmentVariable("ORDAVIN_TEST_PG_TLS").isEmpty())
            QSKIP("the test server has no TLS listener");
    }

    void passwordsCrossTheMove()
    {
        MovedShop shop;
        QVERIFY2(shop.moved.ok, qPrintable(shop.moved.report()));
        QVERIFY(opens(shop.as(u"收银员甲"_s, u"甲的密码"_s)));
        QVERIFY(opens(shop.as(u"无权限"_s, u"none-1"_s)));
        QVERIFY(opens(shop.as(u"店员丙"_s, u"旧密码"_s)));   // kept as typed on the file
        QVERIFY(!opens(shop.as(u"收银员甲"_s, u"none-1"_s)));
        QVERIFY(!opens(shop.as(u"系统管理员"_s, u"wrong"_s)));
        // The operator table keeps no password on the server.
        Connection admin;
        admin.open(shop.as(u"系统管理员"_s, u"888"_s), {});
        QCOMPARE(admin.scalar(u"SELECT count(*) FROM yhsz WHERE coalesce(yhmm,'') <> ''"_s).toLongLong(), 0);

        // His own new password from then on, the file's no more.
        {
            Connection cashier;
            cashier.open(shop.as(u"收银员甲"_s, u"甲的密码"_s), {});
            QVERIFY(Logins::check(cashier, u"收银员甲"_s, u"甲的密码"_s));
            Logins::setPassword(cashier, u"收银员甲"_s, u"新密码-1"_s);
        }
        QVERIFY(!opens(shop.as(u"收银员甲"_s, u"甲的密码"_s)));
        QVERIFY(opens(shop.as(u"收银员甲"_s, u"新密码-1"_s)));

        // The administrator's operator list: a new operator is a new role, a changed
        // password the role's, a removed operator no role.
        admin.exec(u"INSERT INTO yhsz (yhmc,yhmm) VALUES ('新店员','%1')"_s.arg(Password::hash(u"pw-2"_s)));
        QVERIFY(opens(shop.as(u"新店员"_s, u"pw-2"_s)));
        admin.exec(u"UPDATE yhsz SET yhmm='%1' WHERE yhmc='新店员'"_s.arg(Password::hash(u"pw-3"_s)));
        QVERIFY(!opens(shop.as(u"新店员"_s, u"pw-2"_s)));
        QVERIFY(opens(shop.as(u"新店员"_s, u"pw-3"_s)));
        admin.exec(u"DELETE FROM yhsz WHERE yhmc='新店员'"_s);
        QVERIFY(!opens(shop.as(u"新店员"_s, u"pw-3"_s)));
        QVERIFY(!admin.exists(u"SELECT 1 FROM pg_roles WHERE rolname='新店员'"_s));
    }

    void tlsIsRequiredOffTheMachine_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("refusal");
        const QString port = qEnvironmentVariable("ORDAVIN_TEST_PG_PORT");
        const QString ca = qEnvironmentVariable("ORDAVIN_TEST_PG_CA");
        // Refused by the program before a byte is sent.
        QTest::newRow("no sslmode") << u"host=127.0.0.1 port=%1"_s.arg(port) << u"sslmode=verify-full"_s;
        QTest::newRow("require checks nothing") << u"host=127.0.0.1 port=%1 sslmode=require"_s.arg(port)
                                                << u"sslmode=verify-full"_s;
        QTest::newRow("another machine") << u"host=shop-server sslmode=prefer"_s << u"sslmode=verify-full"_s;
        // Refused by the server: no TLS at all.
        QTest::newRow("plain text") << u"host=localhost hostaddr=127.0.0.1 port=%1 sslmode=disable"_s.arg(port)
                                    << u"no encryption"_s;
        // Refused by libpq: the certificate is not for the name asked for.
        QTest::newRow("another host name")
            << u"host=other.invalid hostaddr=127.0.0.1 port=%1 sslmode=verify-full sslrootcert=%2"_s.arg(port, ca)
            << u"does not match host name"_s;
    }

    void tlsIsRequiredOffTheMachine()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, refusal);
        try {
            Connection c;
            c.open(u"server:"_s + conninfo + u" user=postgres dbname=postgres password=x"_s, {});
            QFAIL("connected");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        }
    }

    void directWritesAreRefused_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("sql");
        const QString cashier = u"收银员甲"_s, nobody = u"无权限"_s;
        // The cashier (销售管理 only) forging what his right does not cover.
        QTest::newRow("price") << cashier << u"UPDATE sp SET xj=1"_s;
        QTest::newRow("stock figure") << cashier << u"UPDATE sp SET kcsl=999"_s;
        QTest::newRow("stock with a fake sale")
            << cashier
            << u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je) VALUES ('XSx','2024-01-02','6901','纯棉枕套','个',1,20,20);"
               u"UPDATE sp SET kcsl=kcsl-5"_s;
        QTest::newRow("un-audit") << cashier << u"UPDATE xsglz SET shbj='未审核'"_s;
        QTest::newRow("delete a bill") << cashier << u"DELETE FROM xsglz"_s;
        QTest::newRow("delete sales lines") << cashier << u"DELETE FROM xsfx"_s;
        QTest::newRow("grant himself") << cashier << u"INSERT INTO quanxian (yh,qx) VALUES ('收银员甲','系统设置')"_s;
        QTest::newRow("another's password") << cashier << u"UPDATE yhsz SET yhmm='x' WHERE yhmc='系统管理员'"_s;
        QTest::newRow("read verifiers") << cashier << u"SELECT rolname, rolpassword FROM pg_authid"_s;
        QTest::newRow("erase the trail") << cashier << u"DELETE FROM czrz"_s;
        QTest::newRow("rewrite the trail") << cashier << u"UPDATE czrz SET nr=''"_s;
        QTest::newRow("drop a table") << cashier << u"DROP TABLE sp"_s;
        QTest::newRow("members' details") << cashier << u"UPDATE kh SET bz='x'"_s;
        QTest::newRow("members' points") << cashier << u"UPDATE kh SET zjf=zjf+1000"_s;
        // Someone without any right: each right's writes.
        QTest::newRow("系统设置") << nobody << u"UPDATE danwei SET mczc='x'"_s;
        QTest::newRow("基本资料") << nobody << u"UPDATE sp SET xj=1"_s;
        QTest::newRow("基本资料 categories") << nobody << u"INSERT INTO lb (lb) VALUES ('x')"_s;
        QTest::newRow("会员管理") << nobody << u"UPDATE kh SET zjf=99999"_s;
        QTest::newRow("采购管理") << nobody << u"INSERT INTO cgfx (rq,ghs) VALUES ('2024-01-02','x')"_s;
        QTest::newRow("销售管理") << nobody << u"INSERT INTO xsglz (dh) VALUES ('x')"_s;
        QTest::newRow("销售管理 un-audit") << nobody << u"UPDATE xsglz SET shbj='未审核'"_s;
        QTest::newRow("其他出入库") << nobody << u"INSERT INTO rkfx (rq,lx) VALUES ('2024-01-02','x')"_s;
        QTest::newRow("财务管理") << nobody << u"INSERT INTO szfx (lb) VALUES ('x')"_s;
        QTest::newRow("库存归零") << nobody << u"UPDATE sp SET kcsl=0"_s;
        QTest::newRow("operators") << nobody << u"DELETE FROM yhsz"_s;
    }

    void directWritesAreRefused()
    {
        QFETCH(QString, who);
        QFETCH(QString, sql);
        if (!m_shop) {
            m_shop = std::make_unique<MovedShop>();   // one shop for the whole table
            QVERIFY2(m_shop->moved.ok, qPrintable(m_shop->moved.report()));
        }
        MovedShop *shop = m_shop.get();
        const QString password = who == u"收银员甲"_s ? u"甲的密码"_s : u"none-1"_s;
        Connection c;
        c.open(shop->as(who, password), {});
        try {
            Transaction tx(c);
            for (const QString &s : sql.split(u';'))
                c.exec(s);
            tx.commit();
            QFAIL("the server let it through");
        } catch (const DbError &e) {
            QVERIFY2(e.state() == "42501", qPrintable(QString::fromLatin1(e.state()) + u' ' + e.message()));
        }
        Connection admin;
        admin.open(shop->server.location(), {});
        QCOMPARE(admin.scalar(u"SELECT count(*) FROM sp WHERE kcsl=10 AND xj=20"_s).toLongLong(), 1);
        QCOMPARE(admin.scalar(u"SELECT shbj FROM xsglz"_s).toString(), u"已审核"_s);
        QCOMPARE(admin.scalar(u"SELECT count(*) FROM xsfx"_s).toLongLong(), 1);
        QCOMPARE(admin.scalar(u"SELECT count(*) FROM kh WHERE zjf=0"_s).toLongLong(), 1);
    }

    // The login window on a server: a typed name (nothing is read before the login), the
    // data module opened as that operator's role; the delivered 888 of the administrator
    // is replaced at his first login. On a server of the test's own, whose administrator
    // no other test logs in as.
    void theLoginWindowLogsInAsTheRole()
    {
        PgServer::PrivateServer server;
        if (server.conninfo().isEmpty())
            QSKIP("no private server");
        TestDb file(TestDb::File);
        file.exec(u"INSERT INTO yhsz (yhmc,yhmm) VALUES ('收银员甲','%1')"_s.arg(Password::hash(u"甲的密码"_s)));
        file.dm()->connection.checkpoint();
        {
            Connection c;
            c.open(u"server:"_s + server.conninfo(), {});
            c.exec(u"CREATE DATABASE shop"_s);
        }
        const QString conninfo = server.conninfo() + u" dbname=shop"_s;
        QVERIFY(MoveToServer::run(file.path(), conninfo).ok);
        const QString host = conninfo.section(u"host="_s, 1).section(u' ', 0, 0);
        QFile ini(AppPaths::file(u"ordavin.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(u"[database]\nhost=%1\ndbname=shop\n"_s.arg(host).toUtf8());
        ini.close();
        DataModule *fileDm = DM1;
        DM1 = nullptr;   // the program on a server starts without one
        MsgSpy msgs;
        ModalDriver modal;
        auto setPassword = [&](const QString &typed) {
            modal.drivers.push_back([typed](QDialog *d) {
                qobject_cast<QInputDialog *>(d)->setTextValue(typed);
                d->accept();
            });
        };
        auto login = [&](const QString &name, const QString &password) {
            LoginWindow w;
            w.show();
            if (!w.operatorCombo->isEditable() || w.operatorCombo->count() != 0)
                return QString(u"a list of names"_s);
            w.operatorCombo->setEditText(name);
            w.passwordEdit->setText(password);
            w.okButton->click();
            if (w.result() != QDialog::Accepted)
                return QString(u"refused"_s);
            const QString as = DM1->connection.rows(u"SELECT session_user"_s).value(0).value(0).toString() + u'/'
                + Session::current().operatorName();
            delete DM1;   // the next login starts as the program does
            return as;
        };
        const QString verifier = u"SELECT rolpassword FROM pg_authid WHERE rolname='系统管理员'"_s;
        Connection su;
        su.open(u"server:"_s + conninfo, {});
        const QString before = su.scalar(verifier).toString();

        QCOMPARE(login(u"收银员甲"_s, u"甲的密码"_s), u"收银员甲/收银员甲"_s);
        // The administrator: 888 only until a new password is set.
        setPassword(u"new-admin-1"_s);
        setPassword(u"new-admin-1"_s);
        QCOMPARE(login(u"系统管理员"_s, u"888"_s), u"系统管理员/系统管理员"_s);
        QCOMPARE(modal.opened, (QStringList{u"newPassword"_s, u"newPassword"_s}));
        const QString after = su.scalar(verifier).toString();
        QVERIFY(after.startsWith(u"SCRAM-SHA-256$"_s));
        QVERIFY(after != before);
        // Without a new password, no login.
        QCOMPARE(login(u"系统管理员"_s, u"888"_s), u"refused"_s);
        QVERIFY(!DM1);
        DM1 = fileDm;
        DatabaseChoice::setLogin({}, {});
    }

    // pg_restore --clean with the cashier's own login: the server refuses to drop what he
    // does not own, and the shop is as it was.
    void aCashierCannotRestore()
    {
        MovedShop shop;
        QVERIFY(shop.moved.ok);
        QTemporaryDir dir;
        const QString dump = dir.filePath(u"shop.dump"_s);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PGHOST"_s, qEnvironmentVariable("PG_TEST_DIR"));
        env.insert(u"PGPORT"_s, qEnvironmentVariable("ORDAVIN_TEST_PG_PORT"));
        env.insert(u"PGUSER"_s, u"postgres"_s);
        p.setProcessEnvironment(env);
        p.start(u"/usr/lib/postgresql/15/bin/pg_dump"_s, {u"-Fc"_s, u"-f"_s, dump, shop.server.name()});
        QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
        env.insert(u"PGHOST"_s, u"127.0.0.1"_s);
        env.insert(u"PGSSLMODE"_s, u"verify-full"_s);
        env.insert(u"PGSSLROOTCERT"_s, qEnvironmentVariable("ORDAVIN_TEST_PG_CA"));
        env.insert(u"PGUSER"_s, u"收银员甲"_s);
        env.insert(u"PGPASSWORD"_s, u"甲的密码"_s);
        p.setProcessEnvironment(env);
        p.start(u"/usr/lib/postgresql/15/bin/pg_restore"_s,
                {u"--clean"_s, u"--if-exists"_s, u"--single-transaction"_s, u"-d"_s, shop.server.name(), dump});
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAll());
        QVERIFY2(p.exitCode() != 0 && out.contains(u"must be owner"_s), qPrintable(out));
        Connection admin;
        admin.open(shop.server.location(), {});
        QCOMPARE(admin.scalar(u"SELECT count(*) FROM xsglz"_s).toLongLong(), 1);
    }

    // The same cashier at the counter: the checkout posts its stock, points and details
    // through his own role, and the trail names him for each row it wrote.
    void theCashiersCheckoutWorksAndIsRecorded()
    {
        MovedShop shop;
        QVERIFY(shop.moved.ok);
        DataModule dm(shop.as(u"收银员甲"_s, u"甲的密码"_s));
        Session::current().set(u"收银员甲"_s, {Session::Right::Sales});
        const QDate today = QDate::currentDate();
        const QString dh = SalesBill::numberFor(today, 7);
        const Lookup::Member m = Lookup::member(dm.connection, u"0"_s).value_or(Lookup::Member{});
        SalesBill::appendLine(dm, dh, SalesBill::lookupGoods(dm, u"6901"_s), m.discount, m.level);
        SalesBill::appendLine(dm, dh, SalesBill::lookupGoods(dm, u"6901"_s), m.discount, m.level);
        SalesBill::Header h;
        h.dh = dh;
        h.rq = today;
        h.zhidan = u"收银员甲"_s;
        h.hybm = m.card;
        h.hymc = m.name;
        const SalesBill::Totals t = SalesBill::totals(SalesBill::readLines(dm, SalesBill::Mode::New, dh));
        h.hjsl = t.quantity;
        h.hjje = t.amount;
        SalesBill::checkout(dm, SalesBill::Mode::New, h, t.amount, t.amount, today);
        Session::current().clear();

        Connection admin;
        admin.open(shop.server.location(), {});
        QCOMPARE(admin.scalar(u"SELECT count(*) FROM sp WHERE kcsl=8"_s).toLongLong(), 1);
        for (const QString &table : {u"xsglz"_s, u"xsfx"_s, u"sp"_s, u"xsglc"_s})
            QVERIFY2(admin.exists(u"SELECT 1 FROM czrz WHERE czy='收银员甲' AND bm='%1'"_s.arg(table)), qPrintable(table));
        // The bill's two lines of the goods took their sum from its stock at once: 10 → 8.
        QCOMPARE(admin.scalar(u"SELECT string_agg(nr, '|' ORDER BY id) FROM czrz WHERE bm='sp' AND cz='修改'"_s).toString(),
                 u"kcje: 80.0000 → 64.0000; kcsl: 10.0000 → 8.0000"_s);
        QVERIFY(admin.exists(u"SELECT 1 FROM czrz WHERE bm='xsglz' AND dh='%1'"_s.arg(dh)));
    }
};

ODV_TEST(ServerRightsTest)
#include "tst_serverrights.moc"
