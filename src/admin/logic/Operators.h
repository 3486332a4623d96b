#pragma once
#include "Session.h"

class DataModule;

// Changes to the operators and their rights that take more than one statement; each runs
// in one transaction (all or nothing).
namespace Operators {
// Replaces the whole set of rights of op (the name exactly as stored) by rights, written
// in the order of Session::allRights(). No right given leaves op with none.
void grant(DataModule &dm, const QString &op, const QList<Session::Right> &rights);
// Whether op holds right, asked through permissions (op must be a stored operator).
bool holds(DataModule &dm, const QString &op, Session::Right right);
// Deletes the current operator of operators with its rights; the list bound to operators
// follows. The administrator is never deleted: answers false and changes nothing.
bool removeCurrent(DataModule &dm);
} // namespace Operators
