#pragma once
#include <QString>
#include <QStringList>

// Which database the program opens: the encrypted file beside the program, unless the
// settings file beside it (ordavin.ini) names a database server:
//
//     [database]
//     host=shop-server
//     port=5432                (optional)
//     dbname=shop
//     sslmode=verify-full
//     sslrootcert=shop-ca.crt  (the CA that signed the server's certificate)
//     counter=前台1            (optional; the computer's name when not given)
//
// Nothing here opens any data: the operator's name and password typed at the login are
// the database login (setLogin).
namespace DatabaseChoice {
// The settings file's path.
QString settingsPath();
// The server's address and TLS settings as a connection string; empty for the file.
QString serverConninfo();
// The keys of [database] that go into it.
QStringList serverKeys();
// Why the settings cannot be used (an older server= line); empty when they can.
QString settingsProblem();
// The login a server connection carries from now on (the operator's role and password);
// an empty name forgets it.
void setLogin(const QString &name, const QString &password);
// name and password as connection-string keywords.
QString loginConninfo(const QString &name, const QString &password);
// The name of this copy of the program among the counters on one server: from the
// settings, else the computer's name.
QString counterId();
// What the data module opens: the file's path, or "server:" and the connection string
// (naming this counter to the server, where other counters see who is connected).
QString location();
// The location for a server's connection string (with the counter's name).
QString serverLocation(const QString &conninfo);
// A counter's name as the server keeps it (its application name holds printable ASCII
// only: the name's UTF-8 percent-encoded), and back.
QString serverName(const QString &counter);
QString counterFromServerName(const QString &name);
bool usesServer();
// For the login window and the messages: "本机数据文件 <file>" or "数据库服务器 <host>/<db>".
QString describe(const QString &location, const QString &where);
} // namespace DatabaseChoice
