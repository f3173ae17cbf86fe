/*
 * Builds the sender's settings in one pass: the database and endpoint parts read their own values,
 * and the three web addresses go through one shared fallback rule.
 */
#include "SenderSettings.h"

namespace orvela::messaging
{

namespace
{

QUrl pageAddress(const InstallationSettings &settings, const QString &key, const QString &shopPath)
{
    // An address set under the page's own key wins; otherwise the path is hung under the shop, and
    // with neither set the URL is empty.
    const QString direct = settings.value(QStringLiteral("sms"), key);
    if (!direct.isEmpty())
        return QUrl(direct);
    QString shop = settings.value(QStringLiteral("sms"), QStringLiteral("shop"));
    if (shop.isEmpty())
        return {};
    // The paths begin with a slash, so one at the shop's end is dropped to avoid a double slash.
    if (shop.endsWith(u'/'))
        shop.chop(1);
    return QUrl(shop + shopPath);
}

} // namespace

SenderSettings SenderSettings::from(const InstallationSettings &settings)
{
    SenderSettings result;
    result.database = DatabaseSettings::from(settings);
    result.endpoint = MessagingEndpoint::from(settings);
    result.creditPage =
        pageAddress(settings, QStringLiteral("credit_page"), QStringLiteral("/product/add-fund-for-sms/"));
    result.numberPage = pageAddress(settings, QStringLiteral("number_page"),
                                    QStringLiteral("/product/keep-number-for-message-service/"));
    result.webSite = pageAddress(settings, QStringLiteral("website"), QStringLiteral("/"));
    return result;
}

} // namespace orvela::messaging
