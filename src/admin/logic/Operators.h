#pragma once
#include "Session.h"

class TDM1;

// Changes to the operators and their rights that take more than one statement; each runs
// in one transaction (all or nothing).
namespace Operators {
// Replaces the whole set of rights of op (the name exactly as stored) by rights, written
// in the order of Session::allRights(). No right given leaves op with none.
void grant(TDM1 &dm, const QString &op, const QList<Session::Right> &rights);
// Whether op holds right, asked through AQquanxian1 (op must be a stored operator).
bool holds(TDM1 &dm, const QString &op, Session::Right right);
// Deletes the current operator of AQyhsz1 with its rights; the list bound to AQyhsz1
// follows. The administrator is never deleted: answers false and changes nothing.
bool removeCurrent(TDM1 &dm);
} // namespace Operators
