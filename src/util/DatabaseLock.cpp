#include "DatabaseLock.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The file the path leads to, through every symbolic link on the way (of the file or of a
// folder): a second copy that reaches it by another path locks the same name.
QString resolved(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}
} // namespace

DatabaseLock::DatabaseLock(const QString &databasePath) : m_path(resolved(databasePath) + QStringLiteral(".lock"))
{
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // The file itself is never removed: a program starting at this moment could otherwise
    // lock a name that is no longer the one the others see.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? Busy : Failed;
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(m_fd);
    m_fd = -1;
}

DatabaseLock::~DatabaseLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
