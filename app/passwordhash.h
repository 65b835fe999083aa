#pragma once

// Stored access codes and passwords: a salted PBKDF2-HMAC-SHA256 setting of the form
// "pbkdf2-sha256$<iterations>$<salt as hex>$<derived key as hex>", so that no code is kept
// in the clear, neither in the program nor in config.ini.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

/// Iterations of new settings: about 0.3 s on a desktop, short enough for a button press.
constexpr int PASSWORD_HASH_ITERATIONS = 200000;
/// Settings with more iterations are refused, so an edited file cannot hang the window.
constexpr int PASSWORD_HASH_MAX_ITERATIONS = 5000000;

enum class PasswordCheck {
    Match,
    Mismatch,
    Malformed,     // the setting is not a well-formed hash
    NotConfigured, // the setting is empty
};

/// A new setting for `secret` with a random 16-byte salt.
QString MakePasswordHash(QByteArrayView secret, int iterations = PASSWORD_HASH_ITERATIONS);
/// A setting with the given salt; for fixed defaults and tests.
QString MakePasswordHash(QByteArrayView secret, int iterations, QByteArrayView salt);

/// Derives the key of `secret` with the setting's salt and iterations and compares it with the
/// stored key in constant time.
PasswordCheck CheckPasswordHash(const QString &setting, QByteArrayView secret);

/// The bytes hashed for a password typed as four separate texts: each text's UTF-8 length
/// (four bytes, big-endian) and then its bytes, so that no two inputs give the same bytes.
/// Case is kept.
QByteArray JoinPasswordParts(const std::array<QString, 4> &parts);

/// Overwrites the buffer's bytes with zeros in a way the optimiser keeps, then empties it.
void WipeBytes(QByteArray &bytes);
void WipeString(QString &text);
