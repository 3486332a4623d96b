/*
 * Presents a Dataset as a flat table model for views, one column per field. The model keeps its
 * own row and column counts and changes them only in answer to the dataset's signals. Each change
 * is wrapped in the matching begin/end calls, so views never see counts the model has not
 * announced. A signal that does not fit the shape the model knows falls back to a full reset from
 * the dataset's counts. Views asking for more rows go through fetchMore to the dataset, and the
 * rowsFetched signal then appends them.
 */
#include "DatasetModel.h"
#include "Dataset.h"

DatasetModel::DatasetModel(Dataset *ds, QObject *parent) : QAbstractTableModel(parent), m_ds(ds)
{
    setObjectName(ds->objectName().replace(0, 2, QStringLiteral("DS")));
    connect(ds, &Dataset::reset, this, &DatasetModel::onReset);
    connect(ds, &Dataset::rowChanged, this, [this](int row) {
        // Rows the model has not announced yet are ignored.
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, 0), index(row, m_cols - 1));
    });
    connect(ds, &Dataset::rowInserted, this, [this](int row) {
        // A different field count means the columns changed, so an inserted row alone cannot
        // describe it.
        if (m_ds->fieldCount() != m_cols) {
            onReset();
            return;
        }
        beginInsertRows({}, row, row);
        m_rows = m_ds->fetchedCount();
        endInsertRows();
    });
    connect(ds, &Dataset::rowRemoved, this, [this](int row) {
        if (row < 0 || row >= m_rows) {
            onReset();
            return;
        }
        beginRemoveRows({}, row, row);
        m_rows = m_ds->fetchedCount();
        endRemoveRows();
    });
    connect(ds, &Dataset::rowsFetched, this, [this](int first, int last) {
        // Only a batch that continues right after the known rows is appended. With 100 rows, a
        // batch of 100–149 inserts those rows and makes the count 150; a batch starting at 120
        // resets instead.
        if (first != m_rows || m_ds->fieldCount() != m_cols) {
            onReset();
            return;
        }
        beginInsertRows({}, first, last);
        m_rows = last + 1;
        endInsertRows();
    });
    // Takes the dataset's current counts before any view is attached.
    onReset();
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the root has rows, and only an open dataset can read more.
    return !parent.isValid() && m_ds->isOpen() && m_ds->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        m_ds->fetchMore();
}

void DatasetModel::onReset()
{
    beginResetModel();
    m_rows = m_ds->fetchedCount();
    m_cols = m_ds->fieldCount();
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }
int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // Indexes past the announced counts give nothing.
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_cols)
        return {};
    // Display and edit both get the dataset's text form, while ValueRole gives the value
    // unconverted.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Dataset::toText(m_ds->valueAt(index.row(), index.column()));
    if (role == ValueRole)
        return m_ds->valueAt(index.row(), index.column());
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_cols)
        return m_ds->fieldName(section);
    // Vertical headers and other roles keep the base class's answer.
    return QAbstractTableModel::headerData(section, o, role);
}
