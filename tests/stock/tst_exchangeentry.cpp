#include "ExchangeFixture.h"
#include "TestMain.h"
#include "masterdata/MemberPicker.h"
#include "masterdata/GiftPicker.h"
#include "stock/PointsExchangeDialog.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The add dialog as the list opens it, shown (not modal) so that the test can type.
struct AddDialog {
    PointsExchangeDialog dlg;
    int saves = 0;
    explicit AddDialog(ExchangeFx &fx)
    {
        fx.openExchanges();
        dlg.prepareAdd();
        dlg.onSaved = [this] { ++saves; };
        dlg.show();
        QApplication::setActiveWindow(&dlg);
    }
    // Types a gift code as a scanner would, in the code field.
    void scan(const QString &code)
    {
        dlg.giftCodeEdit->setFocus();
        dlg.giftCodeEdit->clear();
        QTest::keyClicks(dlg.giftCodeEdit, code);
    }
};
} // namespace

class ExchangeEntryTest : public QObject {
    Q_OBJECT
private slots:
    // The card and the gift code are looked up on their own: the member list and the gift
    // list keep every row they show.
    void lookupsLeaveTheListsAlone()
    {
        ExchangeFx fx;
        const QStringList members{u"SELECT * FROM kh"_s, u"order by id"_s};
        const QStringList gifts{u"SELECT * FROM zp"_s, u"order by id"_s};
        fx.dm()->members->reopen(members);
        fx.dm()->gifts->reopen(gifts);
        AddDialog d(fx);
        QTest::keyClicks(d.dlg.cardEdit, u"8001"_s);
        d.scan(u"B2"_s);
        QCOMPARE(d.dlg.memberNameEdit->text(), u"张三"_s);
        QCOMPARE(d.dlg.giftNameEdit->text(), u"水杯"_s);
        for (auto [ds, sql] : {std::pair{fx.dm()->members, members}, {fx.dm()->gifts, gifts}}) {
            QCOMPARE(ds->sqlLines(), sql);
            QCOMPARE(ds->recordCount(), fx.dm()->connection.scalar(u"SELECT count(*) FROM "_s + ds->tableName()).toInt());
        }
    }

    // The member is looked up on every change of the card with the member's points, the
    // gift as its code is typed; the points charged follow the quantity. Equal points are
    // enough, after which the dialog shows 0 and stays open for the next gift.
    void lookupsChargeAndStayOpen()
    {
        ExchangeFx fx;
        AddDialog d(fx);
        PointsExchangeDialog &dlg = d.dlg;
        QCOMPARE(dlg.windowTitle(), u"新增兑换赠品"_s);
        QCOMPARE(dlg.focusWidget(), dlg.cardEdit);
        QTest::keyClicks(dlg.cardEdit, u"8001"_s);
        QCOMPARE(dlg.memberNameEdit->text(), u"张三"_s);
        QCOMPARE(dlg.memberPointsEdit->text(), u"100"_s);
        QTest::keyClick(dlg.cardEdit, Qt::Key_Backspace);
        QCOMPARE(dlg.memberNameEdit->text(), QString());
        QCOMPARE(dlg.memberPointsEdit->text(), u"0"_s);
        QTest::keyClicks(dlg.cardEdit, u"1"_s);
        dlg.handlerEdit->setText(u"李四"_s);

        d.scan(u"A"_s);
        QCOMPARE(dlg.giftNameEdit->text(), QString());
        QCOMPARE(dlg.pointsPerUnitEdit->text(), u"0"_s);
        QTest::keyClicks(dlg.giftCodeEdit, u"1"_s);
        QCOMPARE(dlg.giftNameEdit->text(), u"靠枕"_s);
        QCOMPARE(dlg.unitEdit->text(), u"个"_s);
        QCOMPARE(dlg.pointsPerUnitEdit->text(), u"50"_s);
        QTest::keyClick(dlg.giftCodeEdit, Qt::Key_Return);
        QCOMPARE(dlg.focusWidget(), dlg.quantityEdit);
        dlg.quantityEdit->selectAll();
        QTest::keyClicks(dlg.quantityEdit, u"2"_s);
        QCOMPARE(dlg.pointsEdit->text(), u"100.00"_s);
        QTest::keyClick(dlg.quantityEdit, Qt::Key_Return);
        QCOMPARE(dlg.focusWidget(), dlg.remarkEdit);
        QTest::keyClick(dlg.remarkEdit, Qt::Key_Return);   // the last field saves

        QVERIFY(fx.msgs.shown.empty());
        QCOMPARE(d.saves, 1);
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='8001'"_s), u"0"_s);
        QCOMPARE(fx.val(u"SELECT sl||'|'||je FROM zp WHERE txm='A1'"_s), u"3.0|30.0"_s);
        QCOMPARE(dlg.memberPointsEdit->text(), u"0"_s);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.cardEdit->text(), u"8001"_s);
        QCOMPARE(dlg.handlerEdit->text(), u"李四"_s);
        for (QLineEdit *e : {dlg.giftCodeEdit, dlg.giftNameEdit, dlg.unitEdit, dlg.remarkEdit})
            QCOMPARE(e->text(), QString());
        for (QLineEdit *e : {dlg.pointsPerUnitEdit, dlg.quantityEdit, dlg.pointsEdit})
            QCOMPARE(e->text(), u"0"_s);
        QCOMPARE(dlg.focusWidget(), dlg.giftCodeEdit);
    }

    // The refusals, in their order, each before anything is written.
    void refusals()
    {
        ExchangeFx fx;
        AddDialog d(fx);
        PointsExchangeDialog &dlg = d.dlg;
        const QString before = fx.snapshot();
        auto save = [&](const QString &expected, QWidget *focus) {
            fx.msgs.clear();
            dlg.saveButton->click();
            QCOMPARE(fx.msgs.last(), expected);
            QCOMPARE(fx.msgs.shown.back().kind, Msg::Info);
            QCOMPARE(dlg.focusWidget(), focus);
        };
        save(u"会员不可为空！"_s, dlg.cardEdit);
        dlg.cardEdit->setText(u"8001"_s);
        d.scan(u"A1"_s);
        dlg.quantityEdit->setText(u"2.01"_s);   // 100.5 points
        save(u"积分不够，不可兑换！"_s, dlg.cardEdit);
        dlg.quantityEdit->setText(u"1.999"_s);  // rounded to 2.00 first: 100 points, enough
        save(u"经办人不可为空！"_s, dlg.handlerEdit);
        QCOMPARE(dlg.quantityEdit->text(), u"2.00"_s);
        QCOMPARE(dlg.pointsEdit->text(), u"100.00"_s);
        dlg.handlerEdit->setText(u"李四"_s);
        d.scan(u"ZZ"_s);
        save(u"品名规格型号不可为空！"_s, dlg.giftNameEdit);
        d.scan(u"A1"_s);
        dlg.quantityEdit->setText(u""_s);
        QCOMPARE(dlg.quantityEdit->text(), u"0"_s);
        save(u"数量不可为0！"_s, dlg.quantityEdit);
        QCOMPARE(fx.snapshot(), before);
        QCOMPARE(d.saves, 0);
    }

    // The gift picker fills code, name, unit and points of the gift chosen among two of
    // one code, in pick mode while it is open and scan mode again when it closes; the
    // member picker's card is looked up.
    void pickersFillTheDialog()
    {
        ExchangeFx fx;
        fx.db.exec(u"INSERT INTO zp (txm, ppgg, dw, sl, jg, je, jfjs) VALUES ('A1', '大靠枕', '对', 2, 30, 60, 80)"_s);
        AddDialog d(fx);
        PointsExchangeDialog &dlg = d.dlg;
        fx.modal.drivers.push_back([&](QDialog *p) {
            auto *picker = qobject_cast<GiftPicker *>(p);
            QVERIFY(picker);
            QCOMPARE(dlg.SAO->text(), u"xuan"_s);
            picker->nameSearch->setText(u"大"_s);
            picker->xuan->click();
        });
        dlg.pickGiftButton->click();
        QCOMPARE(dlg.giftCodeEdit->text(), u"A1"_s);
        QCOMPARE(dlg.giftNameEdit->text(), u"大靠枕"_s);
        QCOMPARE(dlg.unitEdit->text(), u"对"_s);
        QCOMPARE(dlg.pointsPerUnitEdit->text(), u"80"_s);
        QCOMPARE(dlg.SAO->text(), u"sao"_s);

        fx.modal.drivers.push_back([&](QDialog *p) {
            auto *picker = qobject_cast<MemberPicker *>(p);
            QVERIFY(picker);
            QTest::keyClicks(picker->nameSearch, u"O'Neil"_s);
            picker->xuan->click();
        });
        dlg.cardEdit->setFocus();
        QTest::keyClick(dlg.cardEdit, Qt::Key_Return);   // no member yet: the picker
        QCOMPARE(dlg.cardEdit->text(), u"O'1"_s);
        QCOMPARE(dlg.memberNameEdit->text(), u"O'Neil"_s);
        QCOMPARE(dlg.memberPointsEdit->text(), u"30"_s);
    }

    // No stock check: a gift with 1 in stock exchanged three times in a row stands at -2,
    // valued at its unit price; the points shown fall with each save.
    void giftStockGoesNegative()
    {
        ExchangeFx fx;
        AddDialog d(fx);
        PointsExchangeDialog &dlg = d.dlg;
        dlg.cardEdit->setText(u"8001"_s);
        dlg.handlerEdit->setText(u"李四"_s);
        for (int i = 0; i < 3; ++i) {
            d.scan(u"B2"_s);
            dlg.quantityEdit->setText(u"1"_s);
            dlg.saveButton->click();
        }
        QVERIFY(fx.msgs.shown.empty());
        QCOMPARE(dlg.memberPointsEdit->text(), u"40"_s);
        QCOMPARE(fx.val(u"SELECT sl||'|'||je FROM zp WHERE txm='B2'"_s), u"-2.0|-6.0"_s);
        QCOMPARE(fx.val(u"SELECT count(*) FROM duihuan"_s), u"3"_s);
    }

    // Modifying opens on the row without looking its gift up again, the member's points as
    // they are now; saving posts it again and closes.
    void modifyPostsAgainAndCloses()
    {
        ExchangeFx fx;
        fx.openExchanges();
        const qint64 row = PointsExchange::save(*fx.dm(), fx.line(u"8001"_s, u"B2"_s, u"2"_s), PointsExchange::Mode::Add);
        QCOMPARE(PointsExchange::unaudit(*fx.dm(), row), PointsExchange::Outcome::Done);
        fx.db.exec(u"UPDATE zp SET jfjs=25 WHERE txm='B2'"_s);   // the row keeps its 20

        PointsExchangeDialog dlg;
        dlg.prepareModify(*fx.dm()->pointsExchanges);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), u"修改兑换赠品"_s);
        QCOMPARE(dlg.memberNameEdit->text(), u"张三"_s);
        QCOMPARE(dlg.memberPointsEdit->text(), u"100"_s);
        QCOMPARE(dlg.pointsPerUnitEdit->text(), u"20"_s);
        QCOMPARE(dlg.pointsEdit->text(), u"40"_s);
        dlg.quantityEdit->setText(u"3"_s);
        QCOMPARE(dlg.pointsEdit->text(), u"60.00"_s);
        dlg.saveButton->click();
        QVERIFY(fx.msgs.shown.empty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='8001'"_s), u"40"_s);
        QCOMPARE(fx.val(u"SELECT sl||'|'||je FROM zp WHERE txm='B2'"_s), u"-2.0|-6.0"_s);
        QCOMPARE(fx.val(u"SELECT count(*)||'|'||max(shbj)||'|'||max(sl)||'|'||max(bcjf) FROM duihuan"_s), u"1|已审核|3.0|60.0"_s);
    }
};

ODV_TEST(ExchangeEntryTest)
#include "tst_exchangeentry.moc"
