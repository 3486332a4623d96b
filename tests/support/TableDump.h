#pragma once
#include <QString>
#include <QStringList>

class Connection;

// Every table of the shop's database as text, one line a row in the order the rows were
// written ("sp 1: txm=6902 | ppgg=… | kcsl=3"), numbers in their shortest form, the
// server's own columns left out: the rows a posting wrote, compared across engines and
// against figures captured before a change. `skip` names columns left out everywhere (a
// clock time, say).
namespace TableDump {
QStringList rows(Connection &c, const QStringList &skip = {});
// The lines of `after` that are not in `before` and the other way round ("+ …", "- …"):
// what a piece of work changed.
QStringList difference(const QStringList &before, const QStringList &after);
} // namespace TableDump
