#pragma once
#include <QString>

// Operator passwords are kept as a salted PBKDF2-HMAC-SHA256 hash:
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". The comparison stays exact:
// case-sensitive and without trimming.
namespace Password {
QString hash(const QString &plain);
QString hash(const QString &plain, const QByteArray &salt, int iterations);
bool verify(const QString &stored, const QString &typed);
bool isHashed(const QString &stored);
// What a grid shows in place of the password column.
inline constexpr const char16_t *Mask = u"******";
} // namespace Password
