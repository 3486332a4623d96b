#pragma once
#include <QString>
#include <QStringList>

class Connection;

// The tables of the shop's database and the rows the delivered file holds.
namespace Schema {
// The database password every copy of the program carries.
QByteArray databaseKey();
QStringList tableNames();
// The nine permission names, in the order the permission dialog writes them.
QStringList permissionNames();
inline constexpr const char16_t *AdminName = u"系统管理员";
inline constexpr const char16_t *AdminDefaultPassword = u"888";
inline constexpr const char16_t *WalkInName = u"无卡顾客";

// The CREATE TABLE statement of every table, in the order of tableNames(). Their text is
// part of the file format: a database file keeps it as written.
QStringList createStatements();
// Creates every table and index on an empty database.
void createTables(Connection &c);
// Adds the columns a file made by an earlier version lacks (its rows take their defaults).
void ensureColumns(Connection &c);
// Creates the indexes a file made by an earlier version lacks (rows untouched).
void ensureIndexes(Connection &c);
// The audit trail czrz: every insert, update and delete of the audited tables recorded
// (when, operator, counter, table, key, bill number, the columns' values). On the file its
// triggers take the operator from the program (Engine::setActor); on a server the server
// keeps it (ServerRoles) and this does nothing.
void ensureAudit(Connection &c);
QStringList auditedTables();
// The delivered rows: shop information, the administrator with its permissions, the
// walk-in level and member.
void insertDeliveredRows(Connection &c);
// Writes a new delivered database file at path (fails when the file exists).
void createDatabaseFile(const QString &path);
// Makes the delivered database in an empty database on a server (conninfo: a libpq
// connection string). Throws DbError when the server does not answer or the database
// already holds a shop.
void createServerDatabase(const QString &conninfo);
// Whether the database holds a shop (its shop information table).
bool holdsShop(Connection &c);
} // namespace Schema
