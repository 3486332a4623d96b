#pragma once
#include "KeySort.h"
#include "data/Connection.h"
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class EngineStatement;

// A one-table result read in an order of its own, on demand: the row ids in that order
// (a few bytes a row, where sorting whole rows of a large table took their size again in
// memory), then the rows of each batch of ids looked up by them. Where no index gives the
// order the engine would build a store of the whole result; the ids and their keys alone
// are read then and sorted here (KeySort). Both read the same snapshot.
class SortedRead {
public:
    // How many rows one lookup reads.
    static constexpr int Batch = 64;

    // `sql` is the one-table statement without its ordering, `withRowid` the same with the
    // row id added as its first column __rid__, `order` the ordering (its terms name
    // result columns or __rid__). `expected` (0: unknown) sizes the keys read here.
    // Throws DbError.
    SortedRead(Connection &c, Connection::Snapshot *snap, const QString &sql, const QString &withRowid,
               const QString &order, size_t expected, const QVariantList &params = {});
    ~SortedRead();
    SortedRead(const SortedRead &) = delete;
    SortedRead &operator=(const SortedRead &) = delete;

    // Up to `count` more ids, onto `ids`; false once there are no more. Throws DbError
    // (the engine's message alone).
    bool nextIds(size_t count, std::vector<qint64> &ids);
    // The lookup of up to Batch ids, bound and ready to step: column 0 the row id, the
    // result's columns after it; rows gone meanwhile are not among its rows.
    EngineStatement &rowsOf(const std::vector<qint64> &ids);

private:
    std::unique_ptr<EngineStatement> m_ordered;   // the ids in the engine's order, or
    KeySort::Ids m_ids;                           // the ids sorted here
    size_t m_idAt = 0;
    bool m_idsRead = false;
    std::unique_ptr<EngineStatement> m_byRowid;
    int m_firstId = 1;   // the lookup's first id parameter (the statement's own come before)
};
