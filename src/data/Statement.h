#pragma once
#include "DbError.h"
#include "util/Decimal.h"
#include <QByteArrayView>
#include <QString>
#include <QVariant>

class Connection;
class EngineStatement;

// One statement on the connection, prepared once per text for the whole run and reused:
// bind, step, read the columns as this program's values, and again.
//
// How a posting uses it:
//     Statement find(dm.connection, u"SELECT rowid, kcsl FROM sp WHERE txm=:txm ORDER BY id"_s);
//     find.bind(u":txm"_s, code);
//     while (find.next())
//         total += find.dec(1);
//
//     Statement up(dm.connection, u"UPDATE sp SET kcsl=? WHERE rowid=?"_s);
//     up.bind(1, kcsl).bind(2, rowid).run();
//     up.bind(1, other).bind(2, otherRowid).run();   // the same statement, again
//
// Parameters count from 1 or go by their name (":txm"). Values bind as they are typed:
// QString as text, Decimal as a number, integers as integers, a null QVariant as null.
// Every failure (the text, a bind, a step) throws DbError with the engine's message.
// A statement is used and dropped inside one piece of work; the connection must stay
// open while it lives. When two statements of the same text are alive at once, the
// second gets a statement of its own.
class Statement {
public:
    Statement(Connection &c, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, const QString &v);
    Statement &bind(int index, const Decimal &v);
    Statement &bind(int index, qint64 v);
    Statement &bind(int index, int v) { return bind(index, qint64(v)); }
    Statement &bind(int index, double v);
    // Any value a dataset holds (QString, Decimal, integers, doubles, bytes, null).
    Statement &bind(int index, const QVariant &v);
    Statement &bindNull(int index);
    template <typename T>
    Statement &bind(const QString &name, const T &v) { return bind(parameterIndex(name), v); }
    Statement &bindNull(const QString &name) { return bindNull(parameterIndex(name)); }
    // Index of a named parameter; DbError when the statement has none of that name.
    int parameterIndex(const QString &name) const;

    // Steps once: true when a row is there to read, false when the result is done (the
    // statement is then ready to run again with new values).
    bool next();
    // Steps to the end (a changing statement); returns the rows it changed.
    int run();
    // Back to the start; the values bound stay.
    Statement &reset();

    // Columns of the current row, from 0.
    int columnCount() const;
    QString columnName(int col) const;
    int columnIndex(const QString &name) const;   // -1 when the result has no such column
    // REAL as Decimal, INTEGER as qlonglong, TEXT as QString, NULL as a null QVariant.
    QVariant value(int col) const;
    // Numbers in their shortest form, null as "".
    QString text(int col) const;
    // A text column's UTF-8 bytes as the engine holds them, valid until the next step or
    // reset: for comparing the values of many rows in the engine's own order (byte by
    // byte) without making a QString of each. Empty for null.
    QByteArrayView bytes(int col) const;
    // Null and text that is not a number read as 0.
    Decimal dec(int col) const;
    qint64 integer(int col) const;
    bool isNull(int col) const;

    QString sql() const { return m_sql; }

private:
    [[noreturn]] void fail() const;
    void check(bool ok) const;
    bool step();

    Connection &m_conn;
    QString m_sql;
    EngineStatement *m_st = nullptr;
    bool m_owned = false;
    bool m_started = false;
    quint64 m_generation = 0;
};
