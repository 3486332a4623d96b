#include "TDM1.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "Schema.h"
#include "StatementTicks.h"
#include "masterdata/logic/GoodsNames.h"
#include "util/AppPaths.h"

using namespace Qt::StringLiterals;

TDM1 *DM1 = nullptr;

TDM1::TDM1(const QString &databasePath, QObject *parent) : QObject(parent)
{
    setObjectName(u"DM1"_s);
    AQsp1 = make(u"AQsp1"_s, u"select*from sp"_s, &DSsp1);
    AQkcfx1 = make(u"AQkcfx1"_s, u"select*from sp"_s, &DSkcfx1);
    AQlb1 = make(u"AQlb1"_s, u"select*from lb"_s, &DSlb1);
    AQdw1 = make(u"AQdw1"_s, u"select*from dw"_s, &DSdw1);
    AQghs1 = make(u"AQghs1"_s, u"select*from ghs"_s, &DSghs1);
    AQyg1 = make(u"AQyg1"_s, u"select*from yg"_s, &DSyg1);
    AQkh1 = make(u"AQkh1"_s, u"select*from kh"_s, &DSkh1);
    AQdj1 = make(u"AQdj1"_s, u"select*from dj"_s, &DSdj1);
    AQzp1 = make(u"AQzp1"_s, u"select*from zp"_s, &DSzp1);
    AQduihuan1 = make(u"AQduihuan1"_s, u"select*from duihuan"_s, &DSduihuan1);
    AQcgfx1 = make(u"AQcgfx1"_s, u"select*from cgfx"_s, &DScgfx1);
    AQcgtj1 = make(u"AQcgtj1"_s, u"select*from cgtj1"_s, &DScgtj1);
    AQxsz1 = make(u"AQxsz1"_s, u"select*from xsglz"_s, &DSxsz1);
    AQxsc1 = make(u"AQxsc1"_s, u"select*from xsglc"_s, &DSxsc1);
    AQxsfx1 = make(u"AQxsfx1"_s, u"select*from xsfx"_s, &DSxsfx1);
    AQxstj1 = make(u"AQxstj1"_s, u"select*from xstj1"_s, &DSxstj1);
    AQxstj2 = make(u"AQxstj2"_s, u"select*from xstj2"_s, &DSxstj2);
    AQrklx1 = make(u"AQrklx1"_s, u"select*from rklx"_s, &DSrklx1);
    AQcklx1 = make(u"AQcklx1"_s, u"select*from cklx"_s, &DScklx1);
    AQrkfx1 = make(u"AQrkfx1"_s, u"select*from rkfx"_s, &DSrkfx1);
    AQckfx1 = make(u"AQckfx1"_s, u"select*from ckfx"_s, &DSckfx1);
    AQysfx1 = make(u"AQysfx1"_s, u"select*from ysfx"_s, &DSysfx1);
    AQskfx1 = make(u"AQskfx1"_s, u"select*from skfx"_s, &DSskfx1);
    AQyffx1 = make(u"AQyffx1"_s, u"select*from yffx"_s, &DSyffx1);
    AQfkfx1 = make(u"AQfkfx1"_s, u"select*from fkfx"_s, &DSfkfx1);
    AQszfx1 = make(u"AQszfx1"_s, u"select*from szfx"_s, &DSszfx1);
    AQszxm1 = make(u"AQszxm1"_s, u"select*from szxm"_s, &DSszxm1);
    AQyhsz1 = make(u"AQyhsz1"_s, u"select*from yhsz"_s, &DSyhsz1);
    AQquanxian1 = make(u"AQquanxian1"_s, u"select*from quanxian"_s, &DSquanxian1);
    ATdanwei1 = new Dataset(&ADOC1, u"ATdanwei1"_s, this);
    ATdanwei1->setSql(u"select * from danwei"_s);
    m_all << ATdanwei1;

    // DataModuleCreate: open the connection, then the shop information.
    ADOC1.close();
    goodsNames = std::make_unique<GoodsNames>(ADOC1);
    // A long statement keeps the window live and can be stopped (see LongWork).
    StatementTicks::attach(ADOC1);
    ADOC1.open(databasePath.isEmpty() ? AppPaths::databasePath() : databasePath, Schema::databaseKey());
    Schema::ensureColumns(ADOC1);
    Schema::ensureIndexes(ADOC1);
    ATdanwei1->open();
    DM1 = this;
}

TDM1::~TDM1()
{
    closeAll();
    if (DM1 == this)
        DM1 = nullptr;
}

Dataset *TDM1::make(const QString &name, const QString &sql, DatasetModel **ds)
{
    auto *q = new Dataset(&ADOC1, name, this);
    q->setSql(sql);
    *ds = new DatasetModel(q, this);
    m_all << q;
    return q;
}

Dataset *TDM1::dataset(const QString &name) const
{
    for (Dataset *d : m_all)
        if (d->objectName() == name)
            return d;
    return nullptr;
}

void TDM1::closeAll()
{
    for (Dataset *d : std::as_const(m_all))
        d->close();
    ADOC1.close();
}
