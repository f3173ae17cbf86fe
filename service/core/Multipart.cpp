/*
 * Splits a form upload into its parts by searching the raw bytes for the boundary named in the
 * content type. It is all or nothing: one malformed or unfinished part makes the whole result
 * nullopt, so a caller never gets half a form.
 */
#include "Multipart.h"

#include <QList>

namespace orvela::service
{

namespace
{

QByteArray boundaryOf(const QByteArray &contentType)
{
    // The key is matched without regard to case, but the value is cut from the untouched bytes
    // because a boundary is case-sensitive: boundary="AbC" gives AbC.
    for (const QByteArray &piece : contentType.split(';')) {
        const QByteArray p = piece.trimmed();
        if (p.toLower().startsWith("boundary=")) {
            QByteArray value = p.mid(9).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// The value of name="…" in a Content-Disposition header, quotes removed; bytes kept as sent.
QByteArray dispositionValue(const QByteArray &header, const QByteArray &key)
{
    const QByteArray lower = header.toLower();
    qsizetype at = 0;
    while ((at = lower.indexOf(key + '=', at)) >= 0) {
        // A search for name= also hits the tail of filename=, where the byte before is an "e";
        // such a hit is skipped and the search goes on behind it.
        const bool startsWord = at == 0 || lower[at - 1] == ' ' || lower[at - 1] == ';';
        at += key.size() + 1;
        if (!startsWord)
            continue;
        if (at < header.size() && header[at] == '"') {
            const qsizetype end = header.indexOf('"', at + 1);
            return header.mid(at + 1, (end < 0 ? header.size() : end) - at - 1);
        }
        const qsizetype end = header.indexOf(';', at);
        return header.mid(at, (end < 0 ? header.size() : end) - at).trimmed();
    }
    return {};
}

} // namespace

std::optional<std::vector<MultipartPart>> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    if (at < 0)
        return std::nullopt;
    std::vector<MultipartPart> parts;
    while (true) {
        // Here at stands on a delimiter's first dash; with boundary X it moves 3 bytes, and the
        // two bytes that follow tell the end from another part.
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            return parts; // the closing delimiter
        if (body.mid(at, 2) != "\r\n")
            return std::nullopt;
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            return std::nullopt;
        MultipartPart part;
        for (const QByteArray &line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray header = line.endsWith('\r') ? line.chopped(1) : line;
            if (header.toLower().startsWith("content-disposition:")) {
                part.name = dispositionValue(header, "name");
                part.fileName = dispositionValue(header, "filename");
            }
        }
        const qsizetype contentStart = headersEnd + 4;
        // The CRLF before a delimiter belongs to it, not to the content; next + 2 steps over it so
        // the loop resumes on the dashes.
        const qsizetype next = body.indexOf("\r\n" + delimiter, contentStart);
        if (next < 0)
            return std::nullopt;
        part.content = body.mid(contentStart, next - contentStart);
        parts.push_back(std::move(part));
        at = next + 2;
    }
}

} // namespace orvela::service
