#pragma once
#include "Query.h"
#include <QList>
#include <QStringList>
#include <QVariant>

class Connection;

// A long read that splits into independent statements (a chart's days and its largest
// groups) runs them at once, each on a read-only handle of its own on a thread of its own,
// so that two cores share the scans. The calling thread waits and keeps ticking
// (StatementTicks): the window stays live, and a tick that asks to stop interrupts every
// part. Nothing is written meanwhile (this thread is the only writer and it waits), so the
// parts see the same data.
namespace ParallelRead {
// The rows of every statement (with the values of its parameters), the first statement's
// first, each row's values as Connection::columnValue reads them. Throws DbError when a
// statement fails or was stopped. Inside a transaction, or when no reader can be opened,
// the statements run in turn on the connection itself.
QList<QVariantList> rows(Connection &c, const QList<Query> &statements);
} // namespace ParallelRead
