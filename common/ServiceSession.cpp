/*
 * Keeps one token and one origin for the whole process behind a mutex, and gives the token out
 * only for addresses on that origin. setServiceBase and setToken may come in either order, but
 * tokenFor returns an empty text until both are set.
 */
#include "ServiceSession.h"

#include <QMutex>
#include <QMutexLocker>

namespace orvela::common
{

namespace
{

struct SessionState {
    QMutex mutex;
    QString origin;
    QString token;
};

SessionState &state()
{
    static SessionState instance;
    return instance;
}

} // namespace

QString originOf(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty())
        return {};
    const QString scheme = address.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return scheme + QStringLiteral("://") + address.host().toLower() + QLatin1Char(':') +
           QString::number(address.port(defaultPort));
}

void ServiceSession::setServiceBase(const QUrl &serviceBase)
{
    QMutexLocker lock(&state().mutex);
    state().origin = originOf(serviceBase);
}

void ServiceSession::setToken(const QString &token)
{
    QMutexLocker lock(&state().mutex);
    state().token = token;
}

void ServiceSession::clear()
{
    QMutexLocker lock(&state().mutex);
    state().origin.clear();
    state().token.clear();
}

QString ServiceSession::tokenFor(const QUrl &address)
{
    QMutexLocker lock(&state().mutex);
    // An unusable address has an empty origin, which would equal an unset one in the comparison
    // below.
    if (state().origin.isEmpty() || state().token.isEmpty())
        return {};
    return originOf(address) == state().origin ? state().token : QString();
}

} // namespace orvela::common
