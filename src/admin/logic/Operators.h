#pragma once
#include "Session.h"
#include <QStringList>
#include <optional>

class Connection;
class DataModule;

// The operators and their rights: lookups that return values, and the changes, each one
// posting (all or nothing) on statements of its own.
namespace Operators {
// A stored operator as values.
struct Operator {
    QString name;
    QString password;   // as stored (hashed, or a plain text written before hashing)
};
// The operator of exactly that name, read by a statement of its own.
std::optional<Operator> find(Connection &c, const QString &name);
// The operators' names in entry order (the lists to choose one from).
QStringList names(Connection &c);

// The one password check: whether an operator of that name is stored, and whether the
// typed password fits it.
enum class Check { Unknown, WrongPassword, Fits };
Check check(Connection &c, const QString &name, const QString &typed);

// Stores a new operator (no rights) with the password hashed.
void add(DataModule &dm, const QString &name, const QString &plain);
// Replaces the whole set of rights of op (the name exactly as stored) by rights, written
// in the order of Session::allRights(). No right given leaves op with none.
void grant(DataModule &dm, const QString &op, const QList<Session::Right> &rights);
// Whether op holds right (op must be a stored operator).
bool holds(DataModule &dm, const QString &op, Session::Right right);
// Stores the password (hashed) of the operator of that name.
void setPassword(DataModule &dm, const QString &name, const QString &plain);
// Deletes the current operator of operators with its rights; the list bound to operators
// follows. The administrator is never deleted: answers false and changes nothing.
bool removeCurrent(DataModule &dm);
} // namespace Operators
