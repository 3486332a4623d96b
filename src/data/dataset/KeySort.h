#pragma once
#include <QtGlobal>
#include <vector>

class EngineStatement;

// Sorts a result by its key columns in memory, the way the engine orders them (nulls
// first, numbers by value, then texts and blobs byte by byte), for a sort the engine
// could only do by building a temporary tree of the whole table.
namespace KeySort {
// Steps `st` to its end: column 0 is the row id, columns 1.. the keys, each ascending or
// descending as `descending` says; ties fall to the row id. Returns the row ids in order;
// `complete` is false when the engine failed on the way (the statement says why).
// `expected`, the rows the result is thought to hold (0: unknown), sizes the store before
// reading.
std::vector<qint64> rowids(EngineStatement &st, const std::vector<bool> &descending, bool &complete,
                           size_t expected = 0);
} // namespace KeySort
