#pragma once
#include <QAbstractTableModel>
#include <QPointer>

class Dataset;

// The data source (DS…1) that presents a shared dataset to grids: one column per result
// field, headed by the field name. Grids pick, title and hide their own columns over it.
// The display role gives the text as grids show it (numbers in their shortest form).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Extra role: the raw value (QString, Decimal, qlonglong or null).
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DatasetModel(Dataset *ds, QObject *parent = nullptr);
    Dataset *dataset() const { return m_ds; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    // Rows are read from the dataset as views scroll to them.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void onReset();
    Dataset *m_ds;
    int m_rows = 0;
    int m_cols = 0;
};
