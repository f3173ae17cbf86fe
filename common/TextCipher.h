#pragma once

#include <QByteArray>
#include <QString>

// The text cipher routines passwords and some member columns pass through. The two programs
// differ here: the membership client keeps texts as typed, the finance program deciphers.

namespace orvela::membership
{

// Both return Data unchanged; Key is not used. Passwords and member columns travel and are
// stored exactly as typed.
QString EncryptWithKey(const QString &key, const QString &data);
QString DecryptWithKey(const QString &key, const QString &data);

} // namespace orvela::membership

namespace orvela::finance
{

// Empty when Data is empty or blank; otherwise Data deciphered with a TAriaCrypt (Base64 text,
// default key size) under Key, every "+" of the result turned into a space. The finance
// program has no EncryptWithKey.
QByteArray DecryptWithKey(const QByteArray &key, const QByteArray &data);
// The same over UTF-8 texts.
QString DecryptWithKey(const QString &key, const QString &data);

} // namespace orvela::finance
