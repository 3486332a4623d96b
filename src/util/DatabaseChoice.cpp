/*
 * Reads the [database] section of ordavin.ini beside the program and turns it into either the
 * local database file's path or a "server:" location string. setting() scans the file again on
 * each call. serverConninfo() joins the server keys as key='value' pairs. location() adds the
 * login stored by setLogin(), and serverLocation() puts the percent-encoded counter name first as
 * application_name. The login only appears in location() after setLogin() has been called with a
 * name.
 */
#include "DatabaseChoice.h"
#include "AppPaths.h"
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace DatabaseChoice {
namespace {
// key -> value of one section of a plain settings file (the value is everything after the
// first '=', so a connection string keeps its own '=' signs).
QString setting(const QString &section, const QString &key)
{
    QFile f(settingsPath());
    // A missing or unreadable file gives empty values, so usesServer() is false and the local file
    // is used.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString current;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Section names are matched case-insensitively below; key lines that come before any
            // section header have an empty current section.
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq <= 0 skips lines with no '=' and lines that start with '='.
        if (eq <= 0 || current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            QString v = line.mid(eq + 1).trimmed();
            // Surrounding double quotes are removed: host="a b" gives a b.
            if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
                v = v.mid(1, v.size() - 2);
            // The first matching key wins, and later duplicates are ignored.
            return v;
        }
    }
    return {};
}

QString quotedValue(const QString &v)
{
    QString s = v;
    // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled
    // again: it's becomes 'it\'s'.
    s.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u'\'' + s + u'\'';
}
} // namespace

QString settingsPath() { return AppPaths::file(u"ordavin.ini"_s); }

QString serverConninfo()
{
    QStringList parts;
    for (const QString &key : serverKeys()) {
        QString v = setting(u"database"_s, key);
        // The CA's certificate travels with the program.
        if (key == u"sslrootcert"_s && !v.isEmpty() && QFileInfo(v).isRelative())
            v = AppPaths::file(v);
        // Empty settings are left out of the connection string.
        if (!v.isEmpty())
            parts << key + u'=' + quotedValue(v);
    }
    return parts.join(u' ');
}

QStringList serverKeys() { return {u"host"_s, u"port"_s, u"dbname"_s, u"sslmode"_s, u"sslrootcert"_s}; }

bool usesServer()
{
    // An obsolete server= line still counts as using a server, so settingsProblem() can report it
    // instead of the file opening silently.
    return !setting(u"database"_s, u"host"_s).isEmpty() || !setting(u"database"_s, u"dbname"_s).isEmpty()
        || !setting(u"database"_s, u"server"_s).isEmpty();
}

QString settingsProblem()
{
    if (!setting(u"database"_s, u"server"_s).isEmpty())
        return u"ordavin.ini 中的 server= 已不再使用：[database] 只写服务器的 host=、port=、dbname=、sslmode= 和 "
               u"sslrootcert=；用户名称和密码在登录窗口输入。"_s;
    return {};
}

namespace {
QString &loginPart()
{
    static QString s;
    return s;
}
} // namespace

QString loginConninfo(const QString &name, const QString &password)
{
    return u"user="_s + quotedValue(name) + u" password="_s + quotedValue(password);
}

void setLogin(const QString &name, const QString &password)
{
    // An empty name clears the login, and location() then sends no user or password.
    loginPart() = name.isEmpty() ? QString() : loginConninfo(name, password);
}

QString counterId()
{
    const QString c = setting(u"database"_s, u"counter"_s);
    return c.isEmpty() ? QSysInfo::machineHostName() : c;
}

QString serverName(const QString &counter)
{
    // Encodes the name's UTF-8 bytes as printable ASCII, so a space becomes %20;
    // counterFromServerName() reverses this.
    return QString::fromLatin1(QUrl::toPercentEncoding(counter));
}

QString counterFromServerName(const QString &name)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(name.toLatin1()));
}

QString serverLocation(const QString &conninfo)
{
    // The counter's name first: one the connection string gives itself wins.
    return u"server:application_name="_s + quotedValue(serverName(counterId())) + u' ' + conninfo;
}

QString location()
{
    if (!usesServer())
        return AppPaths::databasePath();
    QString server = serverConninfo();
    if (!loginPart().isEmpty())
        server += u' ' + loginPart();
    return serverLocation(server);
}

QString describe(const QString &location, const QString &where)
{
    if (location.startsWith(u"server:"_s))
        return u"数据库服务器 %1"_s.arg(where);
    return u"本机数据文件 %1"_s.arg(location);
}
} // namespace DatabaseChoice
