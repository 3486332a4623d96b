#pragma once
#include <QString>

// Which database the program opens: the encrypted file beside the program, unless the
// settings file beside it (ordavin.ini) names a database server:
//
//     [database]
//     server=host=shop-server dbname=shop user=counter1
//     counter=前台1            (optional; the computer's name when not given)
//
// The server's password comes by libpq's own means (~/.pgpass or PGPASSFILE), never from
// this file.
namespace DatabaseChoice {
// The settings file's path.
QString settingsPath();
// The server's connection string; empty when the file database is used.
QString serverConninfo();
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
