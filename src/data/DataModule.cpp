/*
 * Builds the data module: one shared Dataset per table, each with a DatasetModel, plus the shop
 * information, all listed in m_all. The constructor makes every dataset before the connection is
 * opened. It then opens the database and runs the schema upkeep, and opens only shopInfo. The
 * destructor and closeAll close every dataset, then the connection. DM1 points at the module only
 * while a program-wide one exists.
 */
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/Schema.h"
#include "data/ServerRoles.h"
#include "data/StatementTicks.h"
#include "data/TableCopy.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"

using namespace Qt::StringLiterals;

// Set only at the very end of a program-wide constructor that threw nothing. It is cleared only by
// the destructor of the module it points at.
DataModule *DM1 = nullptr;

DataModule::DataModule(const QString &databasePath, QObject *parent, bool programWide) : QObject(parent)
{
    setObjectName(u"DM1"_s);
    // Each dataset gets only its statement here; nothing is read until a caller opens it. The
    // Dataset constructor already registers it as a change listener on connection.
    goods = make(u"AQsp1"_s, u"select*from sp"_s, &goodsModel);
    stockView = make(u"AQkcfx1"_s, u"select*from sp"_s, &stockViewModel);
    categories = make(u"AQlb1"_s, u"select*from lb"_s, &categoriesModel);
    units = make(u"AQdw1"_s, u"select*from dw"_s, &unitsModel);
    suppliers = make(u"AQghs1"_s, u"select*from ghs"_s, &suppliersModel);
    employees = make(u"AQyg1"_s, u"select*from yg"_s, &employeesModel);
    members = make(u"AQkh1"_s, u"select*from kh"_s, &membersModel);
    memberLevels = make(u"AQdj1"_s, u"select*from dj"_s, &memberLevelsModel);
    gifts = make(u"AQzp1"_s, u"select*from zp"_s, &giftsModel);
    pointsExchanges = make(u"AQduihuan1"_s, u"select*from duihuan"_s, &pointsExchangesModel);
    purchases = make(u"AQcgfx1"_s, u"select*from cgfx"_s, &purchasesModel);
    purchaseStatistics = make(u"AQcgtj1"_s, u"select*from cgtj1"_s, &purchaseStatisticsModel);
    salesBills = make(u"AQxsz1"_s, u"select*from xsglz"_s, &salesBillsModel);
    billLines = make(u"AQxsc1"_s, u"select*from xsglc"_s, &billLinesModel);
    salesDetails = make(u"AQxsfx1"_s, u"select*from xsfx"_s, &salesDetailsModel);
    salesStatistics = make(u"AQxstj1"_s, u"select*from xstj1"_s, &salesStatisticsModel);
    commissions = make(u"AQxstj2"_s, u"select*from xstj2"_s, &commissionsModel);
    stockInKinds = make(u"AQrklx1"_s, u"select*from rklx"_s, &stockInKindsModel);
    stockOutKinds = make(u"AQcklx1"_s, u"select*from cklx"_s, &stockOutKindsModel);
    stockIns = make(u"AQrkfx1"_s, u"select*from rkfx"_s, &stockInsModel);
    stockOuts = make(u"AQckfx1"_s, u"select*from ckfx"_s, &stockOutsModel);
    receivables = make(u"AQysfx1"_s, u"select*from ysfx"_s, &receivablesModel);
    customerRepayments = make(u"AQskfx1"_s, u"select*from skfx"_s, &customerRepaymentsModel);
    payables = make(u"AQyffx1"_s, u"select*from yffx"_s, &payablesModel);
    shopRepayments = make(u"AQfkfx1"_s, u"select*from fkfx"_s, &shopRepaymentsModel);
    incomeExpenses = make(u"AQszfx1"_s, u"select*from szfx"_s, &incomeExpensesModel);
    incomeExpenseItems = make(u"AQszxm1"_s, u"select*from szxm"_s, &incomeExpenseItemsModel);
    operators = make(u"AQyhsz1"_s, u"select*from yhsz"_s, &operatorsModel);
    permissions = make(u"AQquanxian1"_s, u"select*from quanxian"_s, &permissionsModel);
    // shopInfo gets no DatasetModel. It is still put in m_all, so that dataset() finds it and
    // closeAll closes it.
    shopInfo = new Dataset(&connection, u"ATdanwei1"_s, this);
    shopInfo->setSql(u"select * from danwei"_s);
    m_all << shopInfo;

    // DataModuleCreate: open the connection, then the shop information.
    connection.close();
    // A long statement keeps the window live and can be stopped (see LongWork).
    StatementTicks::attach(connection);
    // An empty path falls back to DatabaseChoice::location(). A DbError from open leaves the
    // constructor, so DM1 keeps its old value.
    connection.open(databasePath.isEmpty() ? DatabaseChoice::location() : databasePath, Schema::databaseKey());
    // The location is read before close(), since engine() is nullptr once closed. The connection
    // is closed so the module does not keep a server that holds no shop.
    if (connection.engine()->isServer() && !Schema::holdsShop(connection)) {
        const QString where = connection.engine()->location();
        connection.close();
        throw DbError(u"数据库服务器 %1 上没有店铺的数据（请先用 --move-to-server 迁移）"_s.arg(where));
    }
    // The upkeep runs on every open, in this order, before shopInfo is read.
    Schema::ensureColumns(connection);
    Schema::ensureIndexes(connection);
    Schema::ensureAudit(connection);
    ServerRoles::keepUp(connection);
    shopInfo->open();
    if (programWide)
        DM1 = this;
}

DataModule::~DataModule()
{
    // closeAll can throw DbError, and a destructor must not let it out.
    try {
        closeAll();
    } catch (const DbError &) {
        // A connection the server already ended closes as it can.
    }
    // A module made with programWide false, or one no longer in DM1, leaves DM1 as it is.
    if (DM1 == this)
        DM1 = nullptr;
}

Dataset *DataModule::make(const QString &name, const QString &sql, DatasetModel **ds)
{
    // The dataset and its model have this module as parent, so they go with it. The model reaches
    // the caller through ds.
    auto *q = new Dataset(&connection, name, this);
    q->setSql(sql);
    *ds = new DatasetModel(q, this);
    m_all << q;
    return q;
}

Dataset *DataModule::dataset(const QString &name) const
{
    // Exact, case-sensitive match on objectName; the first one in m_all wins.
    for (Dataset *d : m_all)
        if (d->objectName() == name)
            return d;
    return nullptr;
}

void DataModule::closeAll()
{
    // The datasets close first, so each releases its pending statement and snapshot while the
    // connection is still open.
    for (Dataset *d : std::as_const(m_all))
        d->close();
    connection.close();
}
