/*
 * Keeps a libpq session of its own that LISTENs on the saved-bills channel, with its socket
 * watched by a QSocketNotifier. Each batch of notifications read yields one saved() carrying the
 * newest number, and a broken session is dropped, with lost() emitted.
 */
#include "SavedBillsListener.h"
#include "OfflineCheckout.h"
#include <QSocketNotifier>
#include <libpq-fe.h>

SavedBillsListener::SavedBillsListener(const QString &conninfo, QObject *parent) : QObject(parent)
{
    // On any failure the session is closed and m_conn stays null, so listening() answers false and
    // no notifier is made.
    PGconn *c = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        PQfinish(c);
        return;
    }
    PGresult *r = PQexec(c, (QByteArray("LISTEN ") + OfflineCheckout::SavedChannel).constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) {
        PQfinish(c);
        return;
    }
    m_conn = c;
    m_notifier = new QSocketNotifier(PQsocket(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SavedBillsListener::readable);
}

SavedBillsListener::~SavedBillsListener()
{
    if (m_conn)
        PQfinish(m_conn);
}

void SavedBillsListener::drop()
{
    // The notifier goes before the session is closed, so it never watches a closed socket.
    delete m_notifier;
    m_notifier = nullptr;
    PQfinish(m_conn);
    m_conn = nullptr;
    emit lost();
}

void SavedBillsListener::readable()
{
    if (!m_conn)
        return;
    if (!PQconsumeInput(m_conn)) {
        drop();
        return;
    }
    QString last;
    while (PGnotify *n = PQnotifies(m_conn)) {
        last = QString::fromUtf8(n->extra);
        PQfreemem(n);
    }
    if (!last.isEmpty())
        emit saved(last);
}
