#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

namespace orvela::service
{

// One part of a multipart/form-data body: its field name, its file name (empty for a plain
// field) and its bytes.
struct MultipartPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray content;
};

// The parts of a multipart/form-data body; nullopt when the content type names no boundary or
// the body is not made of parts of that boundary.
std::optional<std::vector<MultipartPart>> parseMultipart(const QByteArray &contentType, const QByteArray &body);

} // namespace orvela::service
