#pragma once
#include <QtGlobal>
#include <memory>
#include <vector>

class EngineStatement;

// Sorts a result by its key columns in memory, the way the engine orders them (nulls
// first, numbers by value, then texts and blobs byte by byte), for a sort the engine
// could only do by building a temporary tree of the whole table.
namespace KeySort {
// Row ids in order, held in one block of exactly their size (the block the sort worked in,
// given back but for them).
class Ids {
public:
    Ids() = default;
    explicit Ids(std::vector<qint64> ids);
    Ids(qint64 *taken, size_t size) : m_data(taken), m_size(size) {}
    size_t size() const { return m_size; }
    qint64 operator[](size_t i) const { return m_data.get()[i]; }

private:
    struct Free {
        void operator()(qint64 *p) const;
    };
    std::unique_ptr<qint64, Free> m_data;
    size_t m_size = 0;
};

// Steps `st` to its end: column 0 is the row id, columns 1.. the keys, each ascending or
// descending as `descending` says; ties fall to the row id. Returns the row ids in order;
// `complete` is false when the engine failed on the way (the statement says why).
// `expected`, the rows the result is thought to hold (0: unknown), sizes the store before
// reading.
Ids rowids(EngineStatement &st, const std::vector<bool> &descending, bool &complete, size_t expected = 0);
} // namespace KeySort
