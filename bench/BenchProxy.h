#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The fault proxy (tools/faultproxy, built beside the benchmarks) between a benchmark and
// its server: a shop's network is 1 ms each way. Its control port is spoken to by a
// one-line client of the shell's own.
class BenchProxy {
public:
    // Starts the proxy towards the server of `conninfo` (host and port, or its socket).
    explicit BenchProxy(const QString &conninfo) : m_conninfo(conninfo)
    {
        QString host = QStringLiteral("localhost"), port = QStringLiteral("5432");
        for (const QString &part : conninfo.split(u' ', Qt::SkipEmptyParts)) {
            if (part.startsWith(u"host="))
                host = part.mid(5);
            else if (part.startsWith(u"port="))
                port = part.mid(5);
        }
        const QString target = host.startsWith(u'/') ? host + QStringLiteral("/.s.PGSQL.") + port : host + u':' + port;
        m_proxy.start(QCoreApplication::applicationDirPath() + QStringLiteral("/faultproxy"),
                      {QStringLiteral("--target"), target, QStringLiteral("--listen"), QStringLiteral("0")});
        m_proxy.waitForReadyRead(5000);
        const QStringList ports = QString::fromLatin1(m_proxy.readLine()).split(u' ', Qt::SkipEmptyParts);
        m_listen = ports.value(1).toInt();
        m_control = ports.value(3).trimmed().toInt();
    }
    ~BenchProxy()
    {
        m_proxy.kill();
        m_proxy.waitForFinished(2000);
    }
    BenchProxy(const BenchProxy &) = delete;
    BenchProxy &operator=(const BenchProxy &) = delete;

    bool running() const { return m_listen > 0 && m_control > 0; }

    // One control command; its answer line.
    QString command(const QString &line) const
    {
        QProcess ctl;
        ctl.start(QStringLiteral("/bin/bash"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1; echo '%2' >&3; head -1 <&3").arg(m_control).arg(line)});
        ctl.waitForFinished(5000);
        return QString::fromLatin1(ctl.readAll()).trimmed();
    }

    // The connection string of `conninfo` through the proxy: named localhost (a proxy on
    // this machine, where TLS is not asked for).
    QString through() const
    {
        QString out;
        for (const QString &part : m_conninfo.split(u' ', Qt::SkipEmptyParts))
            if (!part.startsWith(u"host=") && !part.startsWith(u"hostaddr=") && !part.startsWith(u"port="))
                out += part + u' ';
        return out + QStringLiteral("host=localhost hostaddr=127.0.0.1 port=") + QString::number(m_listen);
    }

    // The round trips clients made through the proxy so far (its "exchanges").
    qint64 exchanges() const
    {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("exchanges (\\d+)")).match(command(QStringLiteral("stats")));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }

private:
    QString m_conninfo;
    QProcess m_proxy;
    int m_listen = 0, m_control = 0;
};
