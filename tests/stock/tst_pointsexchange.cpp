#include "ExchangeFixture.h"
#include "TestMain.h"
#include "data/DbError.h"

using namespace Qt::StringLiterals;
using PointsExchange::Mode;
using PointsExchange::Outcome;

// The exchange posting and its un-audit, on the data module alone.
class PointsExchangeTest : public QObject {
    Q_OBJECT
private slots:
    // 2 × 50 points from a member with 100: all of them go; the gift's value follows its
    // own unit price, not the points.
    void savePostsPointsAndGift()
    {
        ExchangeFx fx;
        fx.openExchanges();
        PointsExchange::save(*fx.dm(), fx.line(u"8001"_s, u"A1"_s, u"2"_s), Mode::Add);
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='8001'"_s), u"0"_s);
        QCOMPARE(fx.val(u"SELECT sl||'|'||je FROM zp WHERE txm='A1'"_s), u"3.0|30.0"_s);
        QCOMPARE(fx.val(u"SELECT shbj||'|'||rq||'|'||hybm||'|'||hymc||'|'||jsr||'|'||txm||'|'||ppgg||'|'||dw||'|'||jfjs||'|'||sl||'|'||bcjf FROM duihuan"_s),
                 u"已审核|%1|8001|张三|李四|A1|靠枕|个|50.0|2.0|100.0"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
        QCOMPARE(fx.dm()->pointsExchanges->recordCount(), 1);
    }

    // Un-audit gives both back exactly; a second one is refused and changes nothing.
    void unauditGivesBack()
    {
        ExchangeFx fx;
        fx.openExchanges();
        const QString before = fx.snapshot();
        const qint64 row = PointsExchange::save(*fx.dm(), fx.line(u"8001"_s, u"A1"_s, u"2"_s), Mode::Add);
        QCOMPARE(PointsExchange::unaudit(*fx.dm(), row), Outcome::Done);
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='8001'"_s), u"100"_s);
        QCOMPARE(fx.val(u"SELECT sl||'|'||je FROM zp WHERE txm='A1'"_s), u"5.0|50.0"_s);
        QCOMPARE(fx.val(u"SELECT shbj FROM duihuan"_s), u"未审核"_s);
        QCOMPARE(fx.dm()->pointsExchanges->text(u"shbj"_s), u"未审核"_s);
        QVERIFY(fx.snapshot() != before);   // the row stays, un-audited

        const QString unaudited = fx.snapshot();
        QCOMPARE(PointsExchange::unaudit(*fx.dm(), row), Outcome::AlreadyUnaudited);
        QCOMPARE(fx.snapshot(), unaudited);
    }

    // A gift deleted before the un-audit comes back with the exchanged quantity at price 0;
    // one deleted before the save is made with −quantity, so that its un-audit ends at 0.
    void deletedGiftIsMadeAgain()
    {
        ExchangeFx fx;
        fx.openExchanges();
        const qint64 a1 = PointsExchange::save(*fx.dm(), fx.line(u"8001"_s, u"A1"_s, u"2"_s), Mode::Add);
        fx.db.exec(u"DELETE FROM zp WHERE txm='A1'"_s);
        QCOMPARE(PointsExchange::unaudit(*fx.dm(), a1), Outcome::Done);
        QCOMPARE(fx.val(u"SELECT txm||'|'||ppgg||'|'||dw||'|'||sl||'|'||jg||'|'||je||'|'||jfjs FROM zp WHERE txm='A1'"_s),
                 u"A1|靠枕|个|2.0|0.0|0.0|50.0"_s);
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='8001'"_s), u"100"_s);

        const PointsExchange::Line l = fx.line(u"8001"_s, u"B2"_s, u"3"_s);
        fx.db.exec(u"DELETE FROM zp WHERE txm='B2'"_s);
        const qint64 b2 = PointsExchange::save(*fx.dm(), l, Mode::Add);
        QCOMPARE(fx.val(u"SELECT sl||'|'||jg||'|'||je||'|'||jfjs FROM zp WHERE txm='B2'"_s), u"-3.0|0.0|0.0|20.0"_s);
        QCOMPARE(PointsExchange::unaudit(*fx.dm(), b2), Outcome::Done);
        QCOMPARE(fx.val(u"SELECT count(*)||'|'||sum(sl) FROM zp WHERE txm='B2'"_s), u"1|0.0"_s);
    }

    // A member gone since the exchange: the un-audit is refused and nothing moves. A card
    // no member has is saved without touching any member.
    void memberMissing()
    {
        ExchangeFx fx;
        fx.openExchanges();
        const qint64 row = PointsExchange::save(*fx.dm(), fx.line(u"8001"_s, u"A1"_s, u"1"_s), Mode::Add);
        fx.db.exec(u"DELETE FROM kh WHERE bm='8001'"_s);
        const QString before = fx.snapshot();
        QCOMPARE(PointsExchange::unaudit(*fx.dm(), row), Outcome::NoMember);
        QCOMPARE(fx.snapshot(), before);

        PointsExchange::Line l = fx.line(u"O'1"_s, u"A1"_s, u"1"_s);
        l.hybm = u"9999"_s;
        PointsExchange::save(*fx.dm(), l, Mode::Add);
        QCOMPARE(fx.val(u"SELECT group_concat(zjf) FROM kh WHERE bm<>'0'"_s), u"30.0"_s);
        QCOMPARE(fx.val(u"SELECT sl FROM zp WHERE txm='A1'"_s), u"3"_s);
        QCOMPARE(fx.val(u"SELECT count(*) FROM duihuan"_s), u"2"_s);
    }

    // Modifying an un-audited exchange charges the member and takes the gift again, the
    // value from the gift's price as it is now. Quotes in the card stay text.
    void modifyPostsAgain()
    {
        ExchangeFx fx;
        fx.openExchanges();
        const qint64 row = PointsExchange::save(*fx.dm(), fx.line(u"O'1"_s, u"B2"_s, u"1"_s), Mode::Add);
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='O''1'"_s), u"10"_s);
        QCOMPARE(PointsExchange::unaudit(*fx.dm(), row), Outcome::Done);
        fx.db.exec(u"UPDATE zp SET jg=4 WHERE txm='B2'"_s);
        PointsExchange::save(*fx.dm(), fx.line(u"O'1"_s, u"B2"_s, u"1.5"_s), Mode::Modify, row);
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='O''1'"_s), u"0"_s);
        QCOMPARE(fx.val(u"SELECT sl||'|'||je FROM zp WHERE txm='B2'"_s), u"-0.5|-2.0"_s);
        QCOMPARE(fx.val(u"SELECT count(*)||'|'||max(shbj)||'|'||max(sl)||'|'||max(bcjf) FROM duihuan"_s), u"1|已审核|1.5|30.0"_s);
    }

    // The exchange row and its postings go together or not at all.
    void failureLeavesNothing()
    {
        ExchangeFx fx;
        fx.openExchanges();
        fx.db.failOn(u"nogift"_s, u"BEFORE UPDATE ON zp"_s, u"gift locked"_s);
        const QString before = fx.snapshot();
        QVERIFY_THROWS_EXCEPTION(DbError, PointsExchange::save(*fx.dm(), fx.line(u"8001"_s, u"A1"_s, u"1"_s), Mode::Add));
        QCOMPARE(fx.snapshot(), before);
        QCOMPARE(fx.dm()->pointsExchanges->recordCount(), 0);

        fx.db.stopFailing(u"nogift"_s);
        const qint64 row = PointsExchange::save(*fx.dm(), fx.line(u"8001"_s, u"A1"_s, u"1"_s), Mode::Add);
        fx.db.failOn(u"norow"_s, u"BEFORE UPDATE ON duihuan"_s, u"row locked"_s);
        const QString saved = fx.snapshot();
        QVERIFY_THROWS_EXCEPTION(DbError, PointsExchange::unaudit(*fx.dm(), row));
        QCOMPARE(fx.snapshot(), saved);
        QCOMPARE(fx.dm()->pointsExchanges->text(u"shbj"_s), u"已审核"_s);
    }
};

ODV_TEST(PointsExchangeTest)
#include "tst_pointsexchange.moc"
