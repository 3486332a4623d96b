/*
 * Tests FieldMap, which copies a dataset row into widgets with fill and back with write, each
 * column following the rule it was added with. MapFx inserts one kh row, opens it through the data
 * module's members dataset, and maps eight columns across text, combo, number, date and custom
 * fields. stored reads a column straight from the database by the row's id, so the checks see what
 * post wrote rather than the dataset's own copy. The tests cover fill, write followed by post, and
 * a refused write followed by cancel.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/DataModule.h"
#include "ui/FieldMap.h"
#include "util/Decimal.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
// A member row and a map over some of its columns, one field of each kind.
struct MapFx {
    TestDb db;
    Dataset *q = nullptr;
    QLineEdit bm, mc, zk, zjf, zxf;
    QComboBox xb;
    QDateEdit kkrq;
    QString lxdz = u"untouched"_s;
    FieldMap map;

    MapFx()
    {
        db.exec(u"INSERT INTO kh (bm,mc,xb,zk,zjf,zxf,kkrq,lxdz) VALUES ('8001',' 张三 ','女',0.9,2500.5,0,'2012-09-17','北区')"_s);
        q = db.dm()->members;
        q->reopen(u"SELECT * FROM kh WHERE bm='8001'"_s);
        xb.setEditable(true);
        xb.addItems({u"男"_s, u"女"_s});
        map.text(u"bm"_s, &bm)
            .text(u"mc"_s, &mc, FieldMap::AsTyped)
            .combo(u"xb"_s, &xb)
            .number(u"zk"_s, &zk)
            .number(u"zjf"_s, &zjf, FieldMap::Round2)
            .number(u"zxf"_s, &zxf)
            .date(u"kkrq"_s, &kkrq)
            .custom(u"lxdz"_s, [this](const QString &t) { lxdz = t; });   // shown, never written
    }
    QVariant stored(const QString &column)
    {
        return db.scalar(u"SELECT %1 FROM kh WHERE id=%2"_s.arg(column).arg(q->integer(u"id"_s)));
    }
};
} // namespace

class FieldMapTest : public QObject {
    Q_OBJECT
private slots:
    void fillShowsTheRowInTheHouseForms()
    {
        MapFx f;
        f.map.fill(*f.q);
        QCOMPARE(f.bm.text(), u"8001"_s);
        QCOMPARE(f.mc.text(), u" 张三 "_s);
        QCOMPARE(f.xb.currentText(), u"女"_s);
        QCOMPARE(f.zk.text(), u"0.9"_s);
        QCOMPARE(f.zjf.text(), u"2500.5"_s);
        QCOMPARE(f.zxf.text(), u"0"_s);
        QCOMPARE(f.kkrq.date(), QDate(2012, 9, 17));
        QCOMPARE(f.lxdz, u"北区"_s);
    }

    void writeSavesTheFieldsByTheirRules()
    {
        MapFx f;
        f.map.fill(*f.q);
        // In the checks below, bm and xb are stored trimmed, while mc, added AsTyped, keeps its
        // leading space.
        f.bm.setText(u" 8002 "_s);
        f.mc.setText(u" 李四"_s);
        f.xb.setCurrentText(u" 男 "_s);
        f.zk.setText(u"0.85"_s);
        f.zjf.setText(u"11.685"_s);   // "0.00": half to even
        f.zxf.setText(u""_s);         // an empty number saves null
        f.kkrq.setDate(QDate(2013, 1, 2));
        // write runs between edit and post, and the stored checks then read the row that post
        // saved.
        f.q->edit();
        f.map.write(*f.q);
        // Before anything is posted, write has already turned the typed text into a Decimal in the
        // dataset.
        QCOMPARE(f.q->value(u"zk"_s).typeId(), qMetaTypeId<Decimal>());
        f.q->post();
        QCOMPARE(f.stored(u"bm"_s).toString(), u"8002"_s);
        QCOMPARE(f.stored(u"mc"_s).toString(), u" 李四"_s);
        QCOMPARE(f.stored(u"xb"_s).toString(), u"男"_s);
        QCOMPARE(Dataset::toText(f.stored(u"zk"_s)), u"0.85"_s);
        QCOMPARE(Dataset::toText(f.stored(u"zjf"_s)), u"11.68"_s);
        QVERIFY(f.stored(u"zxf"_s).isNull());
        QCOMPARE(f.stored(u"kkrq"_s).toString(), u"2013-01-02"_s);
        QCOMPARE(f.stored(u"lxdz"_s).toString(), u"北区"_s);
    }

    // Text that is no number is refused with the column's name; the row stays unwritten.
    void writeRefusesANonNumber()
    {
        MapFx f;
        f.map.fill(*f.q);
        f.zk.setText(u"1.2.3"_s);
        f.q->edit();
        try {
            f.map.write(*f.q);
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains(u"zk"_s));
        }
        // cancel drops the pending edit, so stored still reads the inserted 0.9.
        f.q->cancel();
        QCOMPARE(Dataset::toText(f.stored(u"zk"_s)), u"0.9"_s);
    }
};

ODV_TEST(FieldMapTest)
#include "tst_fieldmap.moc"
