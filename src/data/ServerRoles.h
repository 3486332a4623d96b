#pragma once
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

class Connection;

// What makes a shop's server database safe to share: the roles, the rights the server
// enforces and the audit trail. Every name is the database's own, so that the shops of
// one server keep apart:
//   <db>_owner      NOLOGIN, CREATEROLE: owns the tables, sequences and functions; the
//                   administrator is a member and takes it (SET ROLE) to change them
//   <db>_staff      every operator: reads the shop, writes nothing
//   <db>_<right>    one per right of the permission list, holding exactly the table and
//                   column privileges of its windows
// and one login role per operator, named as the operator, with a scram-sha-256
// password. The operator table keeps no password there (triggers move what is written
// into yhsz.yhmm into the role's password and blank the column), and quanxian is kept in
// step with the group roles by triggers as well, so the program writes both tables on
// the server as it does on the file.
namespace ServerRoles {
QString databaseName(Connection &c);
QString ownerRole(Connection &c);
QString staffRole(Connection &c);
// The group role of a right (its name in the permission list).
QString rightRole(Connection &c, const QString &right);

// Before the tables are made: the owner role exists, the connected login (which must
// have CREATEROLE, e.g. the database's owner) may take it, it may create in the
// database and its schema, and the session has taken it. Idempotent.
void takeOwnership(Connection &c);
// After the rows are in: the group roles and their privileges, one login role per
// operator in yhsz (the password from the stored verifier: the same password opens it),
// the memberships quanxian lists, the triggers that keep roles, passwords and rights in
// step, the guards of postings privileges cannot guard, and the audit trail. The session
// goes back to its own role. Idempotent; run inside the caller's transaction.
void setUp(Connection &c);
// At the program's start on a server, when the operator owns the shop: what the server
// must hold for this version of the program and a set-up by an earlier one lacks is made
// (once; a later start finds it). Nothing for anyone else, nor on the file.
void keepUp(Connection &c);
// The audit trail: the table czrz and the triggers that fill it (part of setUp).
void setUpAudit(Connection &c);
// Whether the connected operator is the shop's owner (the administrator, or a
// superuser); the server's answer.
bool isOwner(Connection &c);
// The connection of c for the server's client tools, as their environment (PGHOST=…):
// nothing of it, the password least, on their command line.
QList<QPair<QString, QString>> toolEnvironment(Connection &c);
// The sessions of other counters on the database: their role and address
// ("收银员甲@192.168.1.5"; the address only where the server shows it), this program's
// own sessions left out.
QStringList otherSessions(Connection &c);
// The public tables of the database, sorted.
QStringList tables(Connection &c);
// Sets the connected role's own password (a verifier made here).
void setOwnPassword(Connection &c, const QString &password);
} // namespace ServerRoles
