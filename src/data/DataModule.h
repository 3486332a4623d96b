#pragma once
#include "Connection.h"
#include <QObject>
#include <QString>
#include <memory>

class Dataset;
class DatasetModel;
class GoodsNames;

// The data module: the one connection (ADOC1), one shared dataset per table (AQ…1) with
// its data source (DS…1), and the shop information (ATdanwei1) open for the whole run.
// Windows reach every table through these shared datasets.
class TDM1 : public QObject {
    Q_OBJECT
public:
    // Opens the database file (beside the program unless a path is given) and the shop
    // information. Throws DbError when either cannot be opened.
    explicit TDM1(const QString &databasePath = QString(), QObject *parent = nullptr);
    ~TDM1() override;

    Connection ADOC1;
    // The goods' names and codes in memory for the pickers' searches, kept beside ADOC1.
    std::unique_ptr<GoodsNames> goodsNames;
    Dataset *AQsp1 = nullptr;
    DatasetModel *DSsp1 = nullptr;
    Dataset *AQkcfx1 = nullptr;
    DatasetModel *DSkcfx1 = nullptr;
    Dataset *AQlb1 = nullptr;
    DatasetModel *DSlb1 = nullptr;
    Dataset *AQdw1 = nullptr;
    DatasetModel *DSdw1 = nullptr;
    Dataset *AQghs1 = nullptr;
    DatasetModel *DSghs1 = nullptr;
    Dataset *AQyg1 = nullptr;
    DatasetModel *DSyg1 = nullptr;
    Dataset *AQkh1 = nullptr;
    DatasetModel *DSkh1 = nullptr;
    Dataset *AQdj1 = nullptr;
    DatasetModel *DSdj1 = nullptr;
    Dataset *AQzp1 = nullptr;
    DatasetModel *DSzp1 = nullptr;
    Dataset *AQduihuan1 = nullptr;
    DatasetModel *DSduihuan1 = nullptr;
    Dataset *AQcgfx1 = nullptr;
    DatasetModel *DScgfx1 = nullptr;
    Dataset *AQcgtj1 = nullptr;
    DatasetModel *DScgtj1 = nullptr;
    Dataset *AQxsz1 = nullptr;
    DatasetModel *DSxsz1 = nullptr;
    Dataset *AQxsc1 = nullptr;
    DatasetModel *DSxsc1 = nullptr;
    Dataset *AQxsfx1 = nullptr;
    DatasetModel *DSxsfx1 = nullptr;
    Dataset *AQxstj1 = nullptr;
    DatasetModel *DSxstj1 = nullptr;
    Dataset *AQxstj2 = nullptr;
    DatasetModel *DSxstj2 = nullptr;
    Dataset *AQrklx1 = nullptr;
    DatasetModel *DSrklx1 = nullptr;
    Dataset *AQcklx1 = nullptr;
    DatasetModel *DScklx1 = nullptr;
    Dataset *AQrkfx1 = nullptr;
    DatasetModel *DSrkfx1 = nullptr;
    Dataset *AQckfx1 = nullptr;
    DatasetModel *DSckfx1 = nullptr;
    Dataset *AQysfx1 = nullptr;
    DatasetModel *DSysfx1 = nullptr;
    Dataset *AQskfx1 = nullptr;
    DatasetModel *DSskfx1 = nullptr;
    Dataset *AQyffx1 = nullptr;
    DatasetModel *DSyffx1 = nullptr;
    Dataset *AQfkfx1 = nullptr;
    DatasetModel *DSfkfx1 = nullptr;
    Dataset *AQszfx1 = nullptr;
    DatasetModel *DSszfx1 = nullptr;
    Dataset *AQszxm1 = nullptr;
    DatasetModel *DSszxm1 = nullptr;
    Dataset *AQyhsz1 = nullptr;
    DatasetModel *DSyhsz1 = nullptr;
    Dataset *AQquanxian1 = nullptr;
    DatasetModel *DSquanxian1 = nullptr;
    Dataset *ATdanwei1 = nullptr;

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
extern TDM1 *DM1;
