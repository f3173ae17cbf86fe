#pragma once

#include <QByteArray>
#include <QString>

namespace orvela::common
{

// The transport's encoding of a whole address, done once just before the request: in the path
// "*<>#%\"{}|\\^[]`+", space, control characters and every character above 127 become "%" and
// two upper-case hexadecimal digits per UTF-8 byte; in the query (behind the first "?") the same
// set without "+". "&", "=", "?" and "/" stay, and so does the scheme and host part.
QByteArray encodeWholeAddress(const QString &address);

} // namespace orvela::common
