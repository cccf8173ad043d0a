#pragma once
// Passwords are kept only as salted PBKDF2-SHA256 hashes; every screen that sets or checks a password
// goes through these two functions.
#include <QByteArray>
#include <QString>

namespace password {

// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" for a new random salt.
QString Hash(const QString& plain);
// True when the typed password matches the stored value. A stored value that is not a hash of ours is
// an older plain-text password: it matches the typed text exactly after its own blanks are trimmed.
bool Verify(const QString& typed, const QString& stored);
// True when the stored value is a hash made by Hash.
bool IsHash(const QString& stored);

// PBKDF2 with HMAC-SHA256 (RFC 8018), exposed for its test vectors.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

}  // namespace password
