#include "ExchangeFixture.h"
#include "GoldenDump.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using PointsExchange::Mode;
using PointsExchange::Outcome;

// Every kind of exchange posting on one small fixture, the whole database compared with
// the rows the postings wrote before they ran on statements of their own, on both engines.
class ExchangeScenarioTest : public QObject {
    Q_OBJECT
private slots:
    void everyPosting_data() { addEngineRows(); }
    void everyPosting()
    {
        QFETCH(TestDb::Engine, engine);
        ExchangeFx fx(engine);
        DataModule &dm = *fx.dm();
        fx.db.exec(u"UPDATE zp SET jg=3.35, je=3.35 WHERE txm='B2'"_s);
        fx.db.exec(u"INSERT INTO zp (txm, ppgg, dw, sl, jg, je, jfjs) VALUES ('C''3', '毛毯', '条', 2, 7.5, 15, 12.5)"_s);
        auto line = [&](const QString &card, const QString &txm, const QString &sl, int day) {
            PointsExchange::Line l = fx.line(card, txm, sl);
            l.rq = QDate(2026, 11, day);
            l.bz = u"备'注"_s;
            return l;
        };
        fx.openExchanges();

        // Saved: points off the member, the gift's stock and value down at its own price.
        const qint64 first = PointsExchange::save(dm, line(u"8001"_s, u"A1"_s, u"1.5"_s, 1), Mode::Add);
        PointsExchange::save(dm, line(u"O'1"_s, u"B2"_s, u"1.5"_s, 2), Mode::Add);
        const qint64 third = PointsExchange::save(dm, line(u"O'1"_s, u"C'3"_s, u"0.4"_s, 3), Mode::Add);
        // The last un-audited, then saved again changed.
        QCOMPARE(PointsExchange::unaudit(dm, third), Outcome::Done);
        QCOMPARE(PointsExchange::unaudit(dm, third), Outcome::AlreadyUnaudited);
        PointsExchange::save(dm, line(u"O'1"_s, u"C'3"_s, u"1"_s, 4), Mode::Modify, third);
        // A gift deleted since: the un-audit makes it again at price 0; one deleted
        // before the save is made with the quantity taken.
        fx.db.exec(u"DELETE FROM zp WHERE txm='A1'"_s);
        QCOMPARE(PointsExchange::unaudit(dm, first), Outcome::Done);
        const PointsExchange::Line cup = line(u"8001"_s, u"B2"_s, u"2"_s, 5);
        fx.db.exec(u"DELETE FROM zp WHERE txm='B2'"_s);
        PointsExchange::save(dm, cup, Mode::Add);
        // A card no member has: the gift moves, no member does; its un-audit is refused.
        PointsExchange::Line stranger = line(u"8001"_s, u"C'3"_s, u"1"_s, 6);
        stranger.hybm = u"9'999"_s;
        const qint64 last = PointsExchange::save(dm, stranger, Mode::Add);
        QCOMPARE(PointsExchange::unaudit(dm, last), Outcome::NoMember);
        // The open list followed every posting.
        QCOMPARE(dm.pointsExchanges->recordCount(), 5);

        ODV_COMPARE_GOLDEN(dm.connection, "stock", "exchange-postings.txt");
    }
};

ODV_TEST(ExchangeScenarioTest)
#include "tst_exchangescenario.moc"
