#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The text encodings the programs and the web service share: strict UTF-8, the Korean Windows code
// page (CP949) that older peers speak, percent-decoding, and the URL form stored member texts use.
namespace orvela
{

// Nullopt when the bytes are not valid UTF-8.
std::optional<QString> decodeUtf8Strict(const QByteArray &bytes);

// Nullopt when the bytes are not CP949.
std::optional<QString> decodeCp949(const QByteArray &bytes);

// What becomes of a character that CP949 cannot hold.
enum class Cp949Fallback {
    QuestionMark, // "?" as a Windows program converting to its code page writes it
    XmlReference, // "&#NNNN;", so an XML text keeps every character
};
QByteArray encodeCp949(const QString &text, Cp949Fallback fallback);

// The text as CP949 holds it: every character that code page cannot hold becomes "?".
QString throughCp949(const QString &text);

// Decodes "%XX" once; a "%" without two hexadecimal digits stays as it is; "+" becomes a space
// only when plusIsSpace (form bodies), never in a query the clients encoded themselves.
QByteArray percentDecode(const QByteArray &raw, bool plusIsSpace);

// The URL form of stored texts (the member address): the CP949 pass, then ASCII letters, digits
// and "!$'()*-.@_" stay, a space becomes "+", every other byte of the UTF-8 form becomes "%XX".
QString toUrlForm(const QString &text);
// The inverse: "+" is a space, "%XX" a byte, the bytes read as UTF-8, then the CP949 pass.
QString fromUrlForm(const QString &text);

} // namespace orvela
