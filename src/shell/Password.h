#pragma once
// Passwords are kept only as Argon2id hashes made by libsodium; every screen that sets or checks a
// password goes through these functions.
#include <QString>

namespace password {

// A new Argon2id hash ("$argon2id$v=19$m=...,t=...,p=1$salt$hash") with a fresh random salt, at
// libsodium's interactive limits. Empty only when the memory for it could not be had.
QString Hash(const QString& plain);

// True when the typed password matches the stored value:
// - an Argon2id hash whose parameters lie within sane bounds (a larger one is refused unverified);
// - a PBKDF2-SHA256 value of an earlier version ("pbkdf2-sha256$<iterations>$<salt>$<key>", base64),
//   likewise within bounds;
// - anything else is a password kept in the clear from before: it matches the typed text exactly after
//   its own blanks are trimmed.
bool Verify(const QString& typed, const QString& stored);

// True when the stored value is an Argon2id hash within bounds.
bool IsHash(const QString& stored);
// True when a matching stored value should be replaced by a new Hash: plain text, PBKDF2, or an
// Argon2id hash weaker than the one Hash makes now.
bool NeedsRehash(const QString& stored);

// A new password is acceptable when it has at least four characters (as a reader counts them, not
// code units) and is not blanks alone.
bool IsAcceptableNew(const QString& plain);

// A random password of 16 letters and digits (no look-alikes such as 0/O and 1/l/I), for accounts
// created by the administrator without one.
QString Generate();

}  // namespace password
