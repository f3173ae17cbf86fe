#pragma once

#include <QString>

namespace orvela::membership
{

// How every screen reads the answer of a web write: true for the service's "OK …" answers; false
// for "ERROR …" and for no answer at all (the request could not be made).
inline bool isAcceptedAnswer(const QString &answer)
{
    return answer.trimmed().startsWith(QLatin1String("OK"));
}

} // namespace orvela::membership
