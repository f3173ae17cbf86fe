#pragma once

#include <QString>
#include <stdexcept>

namespace orvela::common
{

// A web read could not load its answer. The screens that call reads ignore it; the text is for
// the developer and the log.
class RowDocumentError : public std::runtime_error
{
public:
    enum class Kind {
        // The answer is not XML (an error page, a text answer); the text is the parser's.
        NotXml,
        // The answer was empty (the request could not be made) or has no document element.
        NoDocumentElement,
        // A row lacks a tag the read expects.
        MissingTag,
        // A tag that must hold a whole number does not.
        NotANumber,
    };

    RowDocumentError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    QString text() const { return QString::fromStdString(what()); }

private:
    Kind m_kind;
};

} // namespace orvela::common
