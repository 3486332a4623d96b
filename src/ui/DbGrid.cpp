/*
 * Shows a shared Dataset in a QTableView through DbGridModel, whose columns are the grid's own
 * Column list mapped to dataset field indexes. setDataSource routes the dataset's reset, row and
 * fetch signals into the model and its current-row signal into followDataset. Meanwhile, the
 * selection's currentRowChanged writes the row back to the dataset. m_syncing keeps either
 * direction from echoing into the other. The grid marks its dataset as followed, and an outdated
 * dataset is refreshed only while the grid is actually seen. Title clicks sort the dataset and
 * make the sorted column's title bold.
 */
#include "DbGrid.h"
#include "Fonts.h"
#include "GridDelegate.h"
#include "Msg.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "util/Password.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

// The grid's own columns over the data source.
class DbGridModel : public QAbstractTableModel {
public:
    explicit DbGridModel(DbGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // Recomputes each column's field index and the row count under a model reset. -1 marks a field
    // the dataset lacks, or no dataset at all; such a column shows blank. It runs whenever the
    // columns or the dataset's shape may have changed.
    void rebind()
    {
        beginResetModel();
        m_map.clear();
        Dataset *ds = m_grid->dataset();
        for (const auto &c : std::as_const(m_grid->m_columns))
            m_map << (ds ? ds->fieldIndex(c.field) : -1);
        m_rows = ds ? ds->fetchedCount() : 0;
        // shbj is looked up once per reset, so data() does not search for it for every cell.
        m_auditCol = ds ? ds->fieldIndex(u"shbj"_s) : -1;
        endResetModel();
    }
    void rowsChanged(int first, int last)
    {
        // With no columns there is no valid last column, so nothing is signalled.
        if (!m_map.isEmpty())
            emit dataChanged(index(first, 0), index(last, int(m_map.size()) - 1));
    }
    void inserted(int row)
    {
        beginInsertRows({}, row, row);
        // m_rows is updated between begin and end, so rowCount changes exactly when the view is
        // told of the new row.
        m_rows = m_grid->dataset()->fetchedCount();
        endInsertRows();
    }
    void removed(int row)
    {
        beginRemoveRows({}, row, row);
        m_rows = m_grid->dataset()->fetchedCount();
        endRemoveRows();
    }
    void fetched(int first, int last)
    {
        // Rows are appended only when they continue the rows already shown. For example, with 100
        // rows known, rows 100–149 are inserted and m_rows becomes 150. A batch starting anywhere
        // else means the model is out of step, so it is reset instead.
        if (first != m_rows) {
            rebind();
            return;
        }
        beginInsertRows({}, first, last);
        m_rows = last + 1;
        endInsertRows();
    }
    bool canFetchMore(const QModelIndex &p) const override
    {
        Dataset *ds = m_grid->dataset();
        // Only the top level fetches, and only from an open dataset that reports more rows remain.
        // The view asks this as it scrolls near the end.
        return !p.isValid() && ds && ds->isOpen() && ds->canFetchMore();
    }
    void fetchMore(const QModelIndex &p) override
    {
        if (Dataset *ds = m_grid->dataset(); ds && !p.isValid())
            ds->fetchMore();
    }
    void headerChanged() { emit headerDataChanged(Qt::Horizontal, 0, int(m_map.size()) - 1); }

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_map.size()); }

    QVariant data(const QModelIndex &ix, int role) const override
    {
        Dataset *ds = m_grid->dataset();
        // Guards against m_rows being ahead of what the dataset holds.
        if (!ds || !ix.isValid() || ix.row() >= ds->fetchedCount())
            return {};
        const auto &col = m_grid->m_columns.at(ix.column());
        switch (role) {
        case Qt::DisplayRole: {
            // A masked column shows the fixed mask whatever the value, even when its field is
            // missing.
            if (col.masked)
                return QString::fromUtf16(Password::Mask);
            int f = m_map.at(ix.column());
            // Values are trimmed, so padded text fields show without trailing blanks.
            return f < 0 ? QString() : Dataset::toText(ds->valueAt(ix.row(), f)).trimmed();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(col.align);
        case Qt::BackgroundRole:
            // The unaudited colour is checked before the column tint, so an unaudited row keeps
            // one colour across tinted columns.
            if (m_grid->m_audit && m_auditCol >= 0
                && Dataset::toText(ds->valueAt(ix.row(), m_auditCol)) == u"未审核"_s)
                return Fonts::unaudited();
            if (col.tint.isValid())
                return col.tint;
            return {};
        case Qt::ForegroundRole:
            // The rule is asked for every cell painted. A row it marks is red in every column.
            if (m_grid->m_red && m_grid->m_red(ds, ix.row()))
                return QColor(Qt::red);
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Vertical)
            return {};   // the row indicator column carries no numbers
        if (s < 0 || s >= m_grid->m_columns.size())
            return QAbstractTableModel::headerData(s, o, role);
        if (role == Qt::DisplayRole)
            return m_grid->m_columns.at(s).title;
        if (role == Qt::FontRole) {
            QFont f = m_grid->font();
            // Only the column of the last title-click sort is bold; -1 matches no section.
            f.setBold(s == m_grid->m_boldColumn);
            return f;
        }
        return {};
    }

private:
    DbGrid *m_grid;
    QList<int> m_map;
    int m_rows = 0;
    int m_auditCol = -1;
};

DbGrid::DbGrid(QWidget *parent, const QString &name) : QTableView(parent)
{
    setObjectName(name);
    m_model = new DbGridModel(this);
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setVisible(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (m_titleSort)
            titleClick(c);
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &cur) {
        Dataset *ds = dataset();
        // m_syncing is set while the grid is itself following the dataset, so that move is not
        // written back.
        if (m_syncing || !ds || !cur.isValid() || !ds->isOpen())
            return;
        m_syncing = true;
        try {
            ds->setCurrentIndex(cur.row());
        } catch (...) {
            // The flag is cleared before rethrowing, so a failed move does not leave the grid
            // ignoring later row changes.
            m_syncing = false;
            throw;
        }
        m_syncing = false;
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { emit rowDoubleClicked(); });
}

Dataset *DbGrid::dataset() const { return m_source ? m_source->dataset() : nullptr; }

DbGrid::~DbGrid()
{
    // Gives back the follow taken in setDataSource. m_followed is a QPointer, so a dataset already
    // destroyed is skipped.
    if (m_followed)
        m_followed->follow(false);
}

// A grid that is visible but wholly covered, for example by another frame window, counts as unseen
// because its visible region is empty.
bool DbGrid::isSeen() const { return isVisible() && !visibleRegion().isEmpty(); }

void DbGrid::datasetOutdated()
{
    if (isSeen())
        refreshOutdated();
}

void DbGrid::queueRefresh()
{
    // Several paints before the event loop runs collapse into one refresh. Nothing is queued when
    // the followed dataset is not outdated.
    if (m_refreshQueued || !m_followed || !m_followed->isOutdated())
        return;
    m_refreshQueued = true;
    // A zero timer defers the refresh, which may reset the model, until after the paint or show
    // event that asked for it.
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refreshOutdated();
    });
}

void DbGrid::refreshOutdated()
{
    if (!m_followed)
        return;
    // Only database errors are swallowed here; any other exception goes on to the caller.
    try {
        m_followed->refreshIfOutdated();
    } catch (const DbError &) {
        // It stays outdated; the next time the grid is seen it tries again.
    }
}

void DbGrid::showEvent(QShowEvent *e)
{
    QTableView::showEvent(e);
    queueRefresh();
}

bool DbGrid::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::Paint)
        queueRefresh();
    return QTableView::viewportEvent(e);
}

void DbGrid::setDataSource(DatasetModel *source)
{
    // The old dataset's connections and follow are dropped before switching, so a grid moved to
    // another source stops reacting to the first one.
    if (m_source)
        disconnect(m_source->dataset(), nullptr, this, nullptr);
    if (m_followed)
        m_followed->follow(false);
    m_source = source;
    m_followed = dataset();
    if (m_followed)
        m_followed->follow(true);
    auto *model = static_cast<DbGridModel *>(m_model);
    if (Dataset *ds = dataset()) {
        connect(ds, &Dataset::outdated, this, &DbGrid::datasetOutdated);
        connect(ds, &Dataset::reset, this, [this, model] {
            // A reset with no sort text clears the bold title; a sorted reset keeps whichever
            // column was bold.
            m_boldColumn = dataset()->sortText().isEmpty() ? -1 : m_boldColumn;
            model->rebind();
            followDataset(dataset()->currentIndex());
        });
        connect(ds, &Dataset::rowChanged, this, [model](int r) { model->rowsChanged(r, r); });
        connect(ds, &Dataset::rowInserted, this, [model](int r) { model->inserted(r); });
        connect(ds, &Dataset::rowRemoved, this, [model](int r) { model->removed(r); });
        connect(ds, &Dataset::rowsFetched, this, [model](int f, int l) { model->fetched(f, l); });
        connect(ds, &Dataset::currentChanged, this, &DbGrid::followDataset);
        // Told once the reading is over: a box cannot open in the middle of painting.
        connect(ds, &Dataset::unreadableRead, this, &DbGrid::reportUnreadable, Qt::QueuedConnection);
    }
    // Rebinds even without a dataset, so the titles still show, with no rows.
    model->rebind();
    applyWidths();
    if (dataset())
        followDataset(dataset()->currentIndex());
}

// Which rows hold an amount that could not be read, by a text of the row the operator
// can find it by, and which of its columns.
void DbGrid::reportUnreadable()
{
    Dataset *ds = dataset();
    if (!ds)
        return;
    // takeUnreadable hands over the collected cells, so a cell is reported once and not again at
    // the next read.
    const QList<Dataset::Unreadable> cells = ds->takeUnreadable();
    if (cells.isEmpty())
        return;
    constexpr int Listed = 10;
    QStringList lines;
    // Lists at most ten cells; for example, 14 cells give ten lines and then "……共14处".
    for (const Dataset::Unreadable &u : cells.first(std::min<qsizetype>(cells.size(), Listed))) {
        const QString field = ds->fieldName(u.col);
        const int at = columnOf(field);
        const QString title = at >= 0 ? m_columns.at(at).title : field;
        QString which;
        // The row is named by the first visible, unmasked column, other than the unreadable one
        // and shbj, that holds text. If there is none, the line gives only the row number and the
        // column.
        for (const Column &c : std::as_const(m_columns)) {
            const int f = ds->fieldIndex(c.field);
            if (!c.visible || c.masked || f < 0 || f == u.col || c.field == u"shbj"_s)
                continue;
            const QString t = Dataset::toText(ds->valueAt(u.row, f)).trimmed();
            if (!t.isEmpty()) {
                which = u"（%1：%2）"_s.arg(c.title, t);
                break;
            }
        }
        // Rows are numbered from 1 for the operator.
        lines << u"第%1行%2的“%3”"_s.arg(u.row + 1).arg(which, title);
    }
    if (cells.size() > Listed)
        lines << u"……共%1处"_s.arg(cells.size());
    Msg::warning(u"以下数值"_s + Decimal::rangeText() + u"，无法显示，请修改：\n"_s + lines.join(u'\n'));
}

void DbGrid::followDataset(int row)
{
    // Ignored while the grid itself is writing its row to the dataset, which breaks the loop
    // between the two connections.
    if (m_syncing)
        return;
    m_syncing = true;
    if (row >= 0 && row < m_model->rowCount()) {
        // Keeps the current column when moving rows; with no current index, column() is -1 and
        // column 0 is used.
        QModelIndex ix = m_model->index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(ix, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(ix);
    } else {
        // A row outside the loaded rows, such as -1 for no current row, leaves nothing selected.
        selectionModel()->clear();
    }
    m_syncing = false;
}

DbGrid &DbGrid::addColumn(const QString &field, const QString &title, int width, Qt::Alignment align)
{
    Column c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.align = align;
    m_columns << c;
    // Each added column rebinds and resets the whole model, so building n columns one by one
    // resets it n times.
    static_cast<DbGridModel *>(m_model)->rebind();
    applyWidths();
    return *this;
}

void DbGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    static_cast<DbGridModel *>(m_model)->rebind();
    applyWidths();
}

int DbGrid::columnOf(const QString &field) const
{
    // Field names match regardless of case; with duplicates, the first wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DbGrid::setColumnVisible(const QString &field, bool visible)
{
    int c = columnOf(field);
    if (c < 0)
        return;
    m_columns[c].visible = visible;
    setColumnHidden(c, !visible);
}

void DbGrid::setColumnMasked(const QString &field, bool masked)
{
    int c = columnOf(field);
    // An unknown field changes nothing, but the grid still repaints.
    if (c >= 0)
        m_columns[c].masked = masked;
    viewport()->update();
}

void DbGrid::tintColumns(const QStringList &fields, const QColor &colour)
{
    for (const QString &f : fields)
        if (int c = columnOf(f); c >= 0)
            m_columns[c].tint = colour;
    viewport()->update();
}

void DbGrid::tintColumns(const QStringList &fields) { tintColumns(fields, Fonts::lightCyan()); }

void DbGrid::applyWidths()
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Widths and hidden state are set by position, so the Column list is reapplied after it
        // changes.
        setColumnWidth(i, m_columns[i].width);
        setColumnHidden(i, !m_columns[i].visible);
    }
}

void DbGrid::titleClick(int column)
{
    Dataset *ds = dataset();
    // Closed datasets and indexes outside the column list are ignored.
    if (!ds || !ds->isOpen() || column < 0 || column >= m_columns.size())
        return;
    const QString field = m_columns[column].field;
    const QString asc = field + u" ASC"_s;
    // Cleared first, so that if sortBy fails no title stays bold; the dataset's reset handler
    // keeps this value only when there is sort text.
    m_boldColumn = -1;
    // Toggles by exact text: DESC only when the current sort is exactly "field ASC", otherwise
    // ASC. So a first click, or a click on another column, sorts ascending.
    ds->sortBy(ds->sortText() != asc ? asc : field + u" DESC"_s);
    m_boldColumn = column;
    // Re-announces every title so the old bold one goes plain and the new one turns bold.
    static_cast<DbGridModel *>(m_model)->headerChanged();
}

void DbGrid::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->ignore();   // Enter belongs to the window (it moves on or acts)
        return;
    }
    QTableView::keyPressEvent(e);
}
