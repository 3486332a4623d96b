/*
 * Stores passwords as "pbkdf2-sha256$iterations$salt$key", where salt and key are base64 and the
 * key is a 32-byte PBKDF2-HMAC-SHA256 result. hash(plain) draws a fresh 16-byte salt and uses
 * 120000 iterations. verify() reads the iterations and salt back from the stored text, derives the
 * key again from the typed password, and compares the two keys.
 */
#include "Password.h"
#include <QRandomGenerator>
#include <QStringList>
#include <openssl/evp.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int DefaultIterations = 120000;
const QString Prefix = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    QByteArray pw = plain.toUtf8();
    QByteArray out(32, '\0');
    PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                      int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                      reinterpret_cast<unsigned char *>(out.data()));
    return out;
}
} // namespace

namespace Password {
QString hash(const QString &plain, const QByteArray &salt, int iterations)
{
    return u"%1$%2$%3$%4"_s.arg(Prefix).arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(plain, salt, iterations).toBase64()));
}

QString hash(const QString &plain)
{
    QByteArray salt(16, '\0');
    // Four 32-bit values fill exactly the 16 salt bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    return hash(plain, salt, DefaultIterations);
}

bool isHashed(const QString &stored) { return stored.startsWith(Prefix + u'$'); }

bool verify(const QString &stored, const QString &typed)
{
    if (!isHashed(stored))
        return stored == typed;   // a row written before hashing (or empty) compares as it is
    const QStringList parts = stored.split(u'$');
    // Neither the prefix nor base64 text contains '$', so a well-formed value splits into exactly
    // four parts.
    if (parts.size() != 4)
        return false;
    bool ok;
    int iterations = parts[1].toInt(&ok);
    // The iteration count is taken from the stored text, so values hashed with other counts still
    // verify.
    if (!ok || iterations < 1)
        return false;
    QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    QByteArray got = derive(typed, salt, iterations);
    // A stored key of the wrong length, such as one with damaged base64, never matches.
    if (got.size() != want.size())
        return false;
    unsigned char diff = 0;
    // ORs the XOR of every byte pair, so the loop runs over all bytes whatever the first
    // difference.
    for (qsizetype i = 0; i < got.size(); ++i)
        diff |= static_cast<unsigned char>(got[i] ^ want[i]);
    return diff == 0;
}
} // namespace Password
