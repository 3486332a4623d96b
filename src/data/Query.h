#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

// A statement as the lines a window composes and the values of its parameters ("?"), in
// the order they stand in the text. Whatever a user typed or the program read back goes
// into `values`, never into `lines`.
struct Query {
    QStringList lines;
    QVariantList values;

    Query() = default;
    Query(QStringList l, QVariantList v = {}) : lines(std::move(l)), values(std::move(v)) {}
    Query(const QString &line) : lines{line} {}

    // A line with the values of its parameters.
    Query &add(const QString &line, const QVariantList &v = {})
    {
        lines << line;
        values << v;
        return *this;
    }
    Query &operator<<(const Query &q)
    {
        lines << q.lines;
        values << q.values;
        return *this;
    }
    QString text() const { return lines.join(u'\n'); }
};
