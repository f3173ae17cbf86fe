#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvela::service {

// Strict UTF-8 decoding: nullopt when the bytes are not valid UTF-8.
std::optional<QString> decodeUtf8Strict(const QByteArray &bytes);

// CP949 (the Korean Windows code page) in and out, for the finance program's form post.
// Decoding returns nullopt on bytes that are not CP949. Encoding writes characters CP949 cannot
// hold as XML character references (&#NNNN;), so an XML answer keeps every character.
std::optional<QString> decodeCp949(const QByteArray &bytes);
QByteArray encodeCp949ForXml(const QString &text);

}  // namespace orvela::service
