#pragma once
#include <QColor>
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include "data/DatasetModel.h"
#include <functional>

class Dataset;
class DatasetModel;

// A grid bound to a shared dataset through its data source: its own columns (field,
// title, width, alignment, visibility) over the dataset's fields, the current row kept in
// step with the dataset both ways, the title-click sort, light green unaudited rows and
// per-grid red rows.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width = 80;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        bool visible = true;
        bool masked = false;   // shows a fixed mask instead of the value (passwords)
        QColor tint;           // the column's own background, when valid
    };

    explicit DbGrid(QWidget *parent = nullptr, const QString &name = QStringLiteral("DBGrid1"));
    ~DbGrid() override;

    void setDataSource(DatasetModel *source);
    DatasetModel *dataSource() const { return m_source; }
    Dataset *dataset() const;

    DbGrid &addColumn(const QString &field, const QString &title, int width = 80,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }
    void setColumnVisible(const QString &field, bool visible);
    void setColumnMasked(const QString &field, bool masked);
    // The columns of these fields on their own background (light cyan: quantities and
    // amounts); an un-audited row keeps its green across them.
    void tintColumns(const QStringList &fields, const QColor &colour);
    void tintColumns(const QStringList &fields);
    int columnOf(const QString &field) const;

    // Unaudited rows (shbj = "未审核") painted light green.
    void setAuditColouring(bool on) { m_audit = on; viewport()->update(); }
    // Rows drawn in red when the rule says so (given the dataset and the row).
    void setRedRows(std::function<bool(Dataset *, int)> rule) { m_red = std::move(rule); viewport()->update(); }
    // Clicking a title sorts by that column (ascending, then descending).
    void setTitleSort(bool on) { m_titleSort = on; }
    // The title shown bold after a title-click sort, -1 when none.
    int sortedColumn() const { return m_boldColumn; }
    void titleClick(int column);

signals:
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    // A posting changed what the grid shows: it refreshes when it is seen (now, when shown,
    // or when it is painted again after being covered), not while it is out of sight.
    void showEvent(QShowEvent *e) override;
    bool viewportEvent(QEvent *e) override;

private:
    friend class DbGridModel;
    QPointer<DatasetModel> m_source;
    QAbstractTableModel *m_model = nullptr;
    QList<Column> m_columns;
    bool m_audit = false;
    bool m_titleSort = true;
    int m_boldColumn = -1;
    bool m_syncing = false;
    std::function<bool(Dataset *, int)> m_red;
    QMetaObject::Connection m_curConn;
    QPointer<Dataset> m_followed;
    bool m_refreshQueued = false;
    bool isSeen() const;
    void datasetOutdated();
    void queueRefresh();
    void refreshOutdated();
    void followDataset(int row);
    void reportUnreadable();
    void applyWidths();
};
