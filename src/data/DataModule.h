#pragma once
#include "Connection.h"
#include <QObject>
#include <QString>
#include <memory>

class Dataset;
class DatasetModel;
class TableCopy;

// The data module: the one connection (connection), one shared dataset per table (AQ…1) with
// its data source (DS…1), and the shop information (shopInfo) open for the whole run.
// Windows reach every table through these shared datasets.
class DataModule : public QObject {
    Q_OBJECT
public:
    // Opens the database file (beside the program unless a path is given) and the shop
    // information. Throws DbError when either cannot be opened. `programWide`: it becomes
    // DM1, the module every window reaches; a module beside it (the counter's local copy, a
    // sending's session) leaves DM1 as it was.
    explicit DataModule(const QString &databasePath = QString(), QObject *parent = nullptr, bool programWide = true);
    ~DataModule() override;

    Connection connection;
    // The goods' names and codes in memory for the pickers' searches, kept beside connection;
    // made by the first search that wants it (GoodsNames::of), so the data module knows only
    // that a copy of search texts lives here.
    std::unique_ptr<TableCopy> goodsNames;
    Dataset *goods = nullptr;
    DatasetModel *goodsModel = nullptr;
    Dataset *stockView = nullptr;
    DatasetModel *stockViewModel = nullptr;
    Dataset *categories = nullptr;
    DatasetModel *categoriesModel = nullptr;
    Dataset *units = nullptr;
    DatasetModel *unitsModel = nullptr;
    Dataset *suppliers = nullptr;
    DatasetModel *suppliersModel = nullptr;
    Dataset *employees = nullptr;
    DatasetModel *employeesModel = nullptr;
    Dataset *members = nullptr;
    DatasetModel *membersModel = nullptr;
    Dataset *memberLevels = nullptr;
    DatasetModel *memberLevelsModel = nullptr;
    Dataset *gifts = nullptr;
    DatasetModel *giftsModel = nullptr;
    Dataset *pointsExchanges = nullptr;
    DatasetModel *pointsExchangesModel = nullptr;
    Dataset *purchases = nullptr;
    DatasetModel *purchasesModel = nullptr;
    Dataset *purchaseStatistics = nullptr;
    DatasetModel *purchaseStatisticsModel = nullptr;
    Dataset *salesBills = nullptr;
    DatasetModel *salesBillsModel = nullptr;
    Dataset *billLines = nullptr;
    DatasetModel *billLinesModel = nullptr;
    Dataset *salesDetails = nullptr;
    DatasetModel *salesDetailsModel = nullptr;
    Dataset *salesStatistics = nullptr;
    DatasetModel *salesStatisticsModel = nullptr;
    Dataset *commissions = nullptr;
    DatasetModel *commissionsModel = nullptr;
    Dataset *stockInKinds = nullptr;
    DatasetModel *stockInKindsModel = nullptr;
    Dataset *stockOutKinds = nullptr;
    DatasetModel *stockOutKindsModel = nullptr;
    Dataset *stockIns = nullptr;
    DatasetModel *stockInsModel = nullptr;
    Dataset *stockOuts = nullptr;
    DatasetModel *stockOutsModel = nullptr;
    Dataset *receivables = nullptr;
    DatasetModel *receivablesModel = nullptr;
    Dataset *customerRepayments = nullptr;
    DatasetModel *customerRepaymentsModel = nullptr;
    Dataset *payables = nullptr;
    DatasetModel *payablesModel = nullptr;
    Dataset *shopRepayments = nullptr;
    DatasetModel *shopRepaymentsModel = nullptr;
    Dataset *incomeExpenses = nullptr;
    DatasetModel *incomeExpensesModel = nullptr;
    Dataset *incomeExpenseItems = nullptr;
    DatasetModel *incomeExpenseItemsModel = nullptr;
    Dataset *operators = nullptr;
    DatasetModel *operatorsModel = nullptr;
    Dataset *permissions = nullptr;
    DatasetModel *permissionsModel = nullptr;
    Dataset *shopInfo = nullptr;

    // Every shared dataset, by name ("AQsp1"); nullptr when there is none.
    Dataset *dataset(const QString &name) const;
    QList<Dataset *> datasets() const { return m_all; }
    // Closes every dataset and the connection (the main window does this when it closes).
    void closeAll();

private:
    Dataset *make(const QString &name, const QString &sql, DatasetModel **ds);
    QList<Dataset *> m_all;
};

// The module of this run, set by its creation.
extern DataModule *DM1;
