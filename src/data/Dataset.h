#pragma once
#include "data/Connection.h"
#include "data/Query.h"
#include "RowStore.h"
#include "util/Decimal.h"
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class EngineStatement;
class SortedRead;

// One shared query of the data module: a static client-side cursor over the whole
// result. Windows reopen it with their own statements, read fields by column name,
// and edit the rows of a one-table statement (rows are identified by rowid, so tables
// without an id column edit the same way). Views bound to it follow every reopen, edit
// and move of the current row.
class Dataset : public QObject, private ResultObserver, private Connection::ChangeListener {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };

    Dataset(Connection *connection, const QString &name, QObject *parent = nullptr);
    ~Dataset() override;

    Connection *connection() const { return m_conn; }

    // The statement, kept as lines (a window adds its conditions one line at a time) and
    // run as the lines joined by line breaks.
    void clearSql() { m_sql.clear(); m_params.clear(); }
    void addSql(const QString &line) { m_sql << line; }
    void setSql(const QStringList &lines) { m_sql = lines; m_params.clear(); }
    void setSql(const QString &text) { setSql(QStringList{text}); }
    QStringList sqlLines() const { return m_sql; }
    QString sqlText() const { return m_sql.join(u'\n'); }
    // The values of the statement's parameters ("?"), bound in order at every open, sort,
    // count and refresh. Typed or read-back values reach the engine only so.
    void setParams(const QVariantList &values) { m_params = values; }
    void addParam(const QVariant &value) { m_params << value; }
    QVariantList params() const { return m_params; }
    Query query() const { return Query(m_sql, m_params); }

    void open();
    void close();
    bool isOpen() const { return m_state != Inactive; }
    // Close, replace the statement, open: how a window shows another selection. Bound
    // views repaint once.
    void reopen(const QStringList &lines) { reopen(Query(lines)); }
    void reopen(const QString &text) { reopen(Query(QStringList{text})); }
    void reopen(const Query &q);
    // Opened on the columns of a table with no rows (a list emptied until something is
    // chosen, a new document's lines before the first).
    void openEmpty(const QString &table);
    // Reopens the same statement and stays on the same row where it still exists, or at
    // the same position when that row is gone.
    void refresh();

    // Following changes: after a commit the connection names the tables it wrote; a result
    // reading any of them is outdated. A dataset no view ever showed refreshes at once; one
    // shown by views (follow) tells them (outdated) and a view refreshes it when it is seen;
    // one whose views are gone (its window closed) waits for the next view or reopen.
    bool isOutdated() const { return m_outdated; }
    void follow(bool on)
    {
        m_followers += on ? 1 : -1;
        m_everFollowed = m_everFollowed || on;
    }
    bool isFollowed() const { return m_followers > 0; }
    // Refreshes when outdated; a failure leaves it outdated and passes on.
    void refreshIfOutdated();
    // The tables the statement reads (lower-case).
    QStringList tablesRead() const;
    // Close, replace the statement and run it as a change (update, delete, insert)
    // without opening a result. Returns the number of rows changed.
    int execSql(const QString &text);
    int execSql();

    // Result.
    // Rows are read from the engine as they are needed: an open reads the first batch,
    // grids read on as they scroll (fetchMore), and whatever needs the whole result (the
    // record count, last, sort, locate, any edit, any write on the connection) reads the
    // rest first. So a search over a large table answers at once.
    int recordCount() const { fetchAll(); return int(m_rows.size()); }
    // The same number without reading the rest: a result still being read is counted by
    // the engine (the statement without its ordering, on the state it was opened on).
    int resultCount() const;
    bool isEmpty() const { return m_rows.empty(); }
    int fetchedCount() const { return int(m_rows.size()); }
    bool canFetchMore() const { return m_pending || m_sorted; }
    void fetchMore(int rows = FetchBatch) const { fetchRows(m_rows.size() + size_t(rows)); }
    void fetchAll() const;
    static constexpr int FetchBatch = 256;
    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int i) const { return m_fields.at(i).name; }
    QStringList fieldNames() const;
    int fieldIndex(const QString &name) const;   // -1 when the result has no such column
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    QString tableName() const { return m_table; }
    // Editable when each result row is one row of one table: every column comes from that
    // table (as the engine reports) and no join, grouping, DISTINCT or compound mixes rows.
    bool isEditable() const { return !m_table.isEmpty(); }

    // Navigation; the current row is -1 when the result is empty.
    int currentIndex() const { return m_cur; }
    void setCurrentIndex(int row);
    void first() { setCurrentIndex(0); m_eof = m_rows.empty(); m_bof = true; }
    void last() { setCurrentIndex(recordCount() - 1); m_bof = m_rows.empty(); m_eof = true; }
    void next();
    void prior();
    bool eof() const { return m_eof || m_rows.empty(); }
    bool bof() const { return m_bof || m_rows.empty(); }
    // Moves to the first row whose field equals the value (as text); false when none.
    bool locate(const QString &field, const QString &value);
    qint64 currentRowid() const;
    bool gotoRowid(qint64 rowid);

    // Fields of the current row (of the edit buffer while editing).
    QVariant value(const QString &name) const;
    QVariant value(int col) const;
    // Field as text: numbers in their shortest form, null as "".
    QString text(const QString &name) const { return toText(value(name)); }
    QString text(int col) const { return toText(value(col)); }
    // Field as an amount: null and text that is not a number read as 0.
    // Field as an amount: null and text that is not a number read as 0. An unreadable
    // amount (below) throws DecimalError naming its row, so that no rule reckons with it.
    Decimal dec(const QString &name) const { return m_unreadable ? checkedDec(name) : toDecimal(value(name)); }
    Decimal dec(int col) const { return m_unreadable ? checkedDec(col) : toDecimal(value(col)); }
    qint64 integer(const QString &name) const { return value(name).toLongLong(); }
    bool isNull(const QString &name) const { return value(name).isNull(); }
    // Any row, for views.
    QVariant valueAt(int row, int col) const;

    static QString toText(const QVariant &v);
    static Decimal toDecimal(const QVariant &v);

    // A stored amount beyond the range cannot be held: its field reads as null (shown
    // empty, and an entry dialog filled from the row can write a right value over it)
    // while the rest of the row and the other rows read as usual. The fields found so,
    // once each after they were read (unreadableRead tells when), for the message that
    // says which row is wrong.
    struct Unreadable {
        int row;
        int col;
    };
    QList<Unreadable> takeUnreadable() const;
    bool isUnreadable(int row, int col) const;
    QString unreadableMessage(int row, int col) const;

    // Editing the current row (edit, setField…, post) or a new one (append, setField…,
    // post); cancel drops the buffer, deleteCurrent removes the row from the table.
    State state() const { return m_state; }
    void append();
    void edit();
    // Sets a field of the edit buffer; a dataset in browse state enters edit first.
    void setField(const QString &name, const QVariant &value);
    void post();
    void cancel();
    void deleteCurrent();

    // Sort of the open result ("kcsl ASC", "mc DESC", or several joined by commas); the
    // next reopen drops it, a refresh keeps it. A one-table statement is run again with
    // that order and read on demand (the current row stays when it is among the rows
    // read); any other result is sorted in memory, keeping the current row.
    void sortBy(const QString &sortText);
    QString sortText() const { return m_sort; }

    // Nestable: bound views stop following until the last enable, then repaint once.
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

signals:
    void reset();                 // reopened, closed, sorted, or controls enabled again
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void rowsFetched(int first, int last);   // more rows read at the end of the result
    void unreadableRead();                   // rows with an unreadable amount were read
    void stateChanged(int state);
    void outdated();                         // a posting changed what it reads

private:
    struct FieldInfo {
        QString name;        // result column name
        QString origin;      // column of the table it writes to, empty when computed
        bool number = false; // declared REAL: values are amounts
        bool integer = false;
    };

    void requireOpen(const char *what) const;
    void requireEditable() const;
    // Opens the statement; with an ordering, the statement (without its own) is sorted by
    // the engine through its row ids (see sortBy, SortedRead).
    void runOpen(const QString &sql, const QString &keyOrder = {});
    // The steps of opening: everything of the previous result forgotten; the fields from a
    // statement's columns (from `from` on), giving the one table they all come from (empty
    // when they do not); the statement to read prepared on the snapshot, with the row
    // identity in its first column where the rows may be edited (`first` then 1).
    void forgetResult();
    QString readFields(EngineStatement &st, int from);
    std::unique_ptr<EngineStatement> prepareRead(Connection::Snapshot *snap, const QString &sql, int &first);
    // The steps of posting: a new row inserted, or the changed columns of the current one
    // written.
    void postInsert(const QString &quotedTable);
    void postEdit(const QString &quotedTable);
    QVariant normalize(int col, const QVariant &v) const;
    // Runs a cached changing statement of the edits; throws DbError.
    void write(EngineStatement &st, const QString &sql);
    void emitReset();
    void emitCurrent();
    void setState(State s);
    // The order the in-memory sort keeps (nulls first, numbers by value, then texts).
    static int compareValues(const QVariant &a, const QVariant &b);

    // What the connection tells a result read from it.
    void writeComing() override;
    void writeUndone() override;
    void connectionClosing() override;
    void tablesChanged(const QSet<QString> &tables, const void *origin) override;
    // Binds the parameters' values to a statement prepared from this statement's text.
    void bindParams(EngineStatement &st) const;

    Connection *m_conn;
    QStringList m_sql;
    QVariantList m_params;
    mutable QStringList m_tablesRead;   // of m_tablesReadSql
    mutable QString m_tablesReadSql;
    bool m_outdated = false;
    int m_followers = 0;
    bool m_everFollowed = false;
    QString m_table;            // the one table this result edits, empty when read-only
    std::vector<FieldInfo> m_fields;
    mutable RowStore m_rows;
    // Reads on until the result holds `upto` rows or is complete; emits rowsFetched
    // unless it is the open's first batch.
    void fetchRows(size_t upto, bool notify = true) const;
    void fetchSorted(size_t upto) const;
    // Lets go of the result still being read (close, reopen, the connection closing).
    void dropPending() const;
    Decimal checkedDec(const QString &name) const;
    Decimal checkedDec(int col) const;
    mutable bool m_unreadable = false;      // the result holds an unreadable amount
    mutable bool m_unreadableNew = false;   // one not yet taken
    [[noreturn]] void failReading(const QString &message, const QByteArray &state = {}) const;

    // The result still being read: a statement read in its order (its first column the
    // rowid when m_pendingFirst is 1), or a sorted read; and the snapshot it reads from.
    mutable std::unique_ptr<EngineStatement> m_pending;
    mutable std::unique_ptr<SortedRead> m_sorted;
    mutable Connection::Snapshot *m_snapshot = nullptr;
    mutable int m_pendingFirst = 0;
    // The last count taken (the statement without its ordering, rows): a sort of that
    // statement sizes its keys by it.
    mutable std::pair<QString, int> m_counted;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = Inactive;
    QVariantList m_buffer;      // edit buffer in Edit and Insert states
    QString m_sort;
    QString m_sortedSql;        // the statement sorted by the engine, without its ordering
    QString m_sortedOrder;      // and the ordering it is sorted by
    QHash<QByteArray, QString> m_insertSql;   // insert statement by the columns given (a flag each)
    int m_disabled = 0;
    mutable bool m_pendingReset = false;
};
