/*
 * Builds and checks stored password settings of four '$'-separated fields: the scheme name, a
 * decimal iteration count, the salt in lowercase hex and a 32-byte PBKDF2-HMAC-SHA256 key in
 * lowercase hex. MakePasswordHash derives the key and formats it. CheckPasswordHash parses the
 * setting strictly, derives a key again from the stored salt and iterations, and compares the two
 * in constant time. Raw derived keys and temporary UTF-8 copies are zeroed through WipeBytes once
 * they are used. JoinPasswordParts puts a length in front of each part so that the parts cannot
 * run into one another.
 */
#include "app/passwordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <string.h>

namespace {

constexpr char SCHEME[] = "pbkdf2-sha256";
constexpr int KEY_LENGTH = 32;
constexpr int SALT_LENGTH = 16;
// Upper bound on a salt accepted when checking: 64 bytes, so at most 128 hex digits.
constexpr int MAX_SALT_LENGTH = 64;

QByteArray DeriveKey(QByteArrayView secret, QByteArrayView salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toByteArray(),
                                              salt.toByteArray(), iterations, KEY_LENGTH);
}

bool IsLowerHex(const QString &text)
{
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    // Empty or odd-length text fails, so fromHex later always gets whole digit pairs; uppercase
    // digits fail in the loop above.
    return !text.isEmpty() && text.size() % 2 == 0;
}

// Every byte is compared whatever the earlier ones gave, so the time does not tell how many
// leading bytes of a guess were right.
bool EqualInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString MakePasswordHash(QByteArrayView secret, int iterations)
{
    QByteArray salt(SALT_LENGTH, '\0');
    // fillRange writes 32-bit words, and 16 / 4 = 4 words cover the 16 salt bytes exactly, so
    // SALT_LENGTH must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          SALT_LENGTH / int(sizeof(quint32)));
    return MakePasswordHash(secret, iterations, salt);
}

QString MakePasswordHash(QByteArrayView secret, int iterations, QByteArrayView salt)
{
    QByteArray key = DeriveKey(secret, salt, iterations);
    // For example, 200000 iterations give "pbkdf2-sha256$200000$" followed by 32 salt digits, a
    // '$' and 64 key digits.
    const QString setting = QString::fromLatin1(SCHEME) + u'$' + QString::number(iterations) + u'$'
                            + QString::fromLatin1(salt.toByteArray().toHex()) + u'$'
                            + QString::fromLatin1(key.toHex());
    // Only the raw key buffer is wiped; its hex form stays in the returned setting.
    WipeBytes(key);
    return setting;
}

PasswordCheck CheckPasswordHash(const QString &setting, QByteArrayView secret)
{
    // Surrounding whitespace is tolerated, and a setting that is blank after trimming counts as
    // not configured rather than malformed.
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty())
        return PasswordCheck::NotConfigured;
    const QStringList fields = trimmed.split(u'$');
    // split keeps empty parts, so an extra '$' changes the field count and an empty field fails
    // the checks below.
    if (fields.size() != 4 || fields[0] != QLatin1String(SCHEME))
        return PasswordCheck::Malformed;
    bool ok = false;
    const int iterations = fields[1].toInt(&ok);
    // The round trip through QString::number rejects forms that toInt accepts, such as "+5" or
    // "007", and the upper bound stops an edited file from forcing a very long derivation.
    if (!ok || iterations < 1 || iterations > PASSWORD_HASH_MAX_ITERATIONS
        || fields[1] != QString::number(iterations))
        return PasswordCheck::Malformed;
    if (!IsLowerHex(fields[2]) || fields[2].size() > 2 * MAX_SALT_LENGTH || !IsLowerHex(fields[3])
        || fields[3].size() != 2 * KEY_LENGTH)
        return PasswordCheck::Malformed;
    const QByteArray salt = QByteArray::fromHex(fields[2].toLatin1());
    const QByteArray stored = QByteArray::fromHex(fields[3].toLatin1());
    QByteArray key = DeriveKey(secret, salt, iterations);
    const bool equal = EqualInConstantTime(key, stored);
    WipeBytes(key);
    return equal ? PasswordCheck::Match : PasswordCheck::Mismatch;
}

QByteArray JoinPasswordParts(const std::array<QString, 4> &parts)
{
    QByteArray joined;
    for (const QString &part : parts) {
        QByteArray bytes = part.toUtf8();
        const quint32 n = quint32(bytes.size());
        // Big-endian length: a 300-byte part is preceded by the bytes 00 00 01 2C.
        const char length[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        joined.append(length, 4);
        joined.append(bytes);
        WipeBytes(bytes);
    }
    return joined;
}

void WipeBytes(QByteArray &bytes)
{
    // Only a buffer held by nobody else is ours to overwrite: writing to a shared one would
    // first copy it. A shared buffer is wiped by its last holder.
    if (!bytes.isEmpty() && bytes.isDetached())
        explicit_bzero(bytes.data(), std::size_t(bytes.size()));
    // After the zeroing, clear drops this object's hold on the buffer.
    bytes.clear();
}

void WipeString(QString &text)
{
    // As above: a shared buffer is left to its last holder.
    if (!text.isEmpty() && text.isDetached())
        explicit_bzero(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text.clear();
}
