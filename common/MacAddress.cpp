/*
 * Picks one network adapter address of this machine and formats it as hyphen-separated pairs.
 * Gathering the addresses from Qt is kept apart from choosing and formatting, so the choice
 * depends only on the list passed in.
 */
#include "MacAddress.h"

#include <QNetworkInterface>

namespace orvela
{

namespace
{

// The twelve hex digits of an address, upper case; empty when it does not hold exactly twelve.
QString hexDigitsOf(const QString &address)
{
    QString digits;
    for (const QChar c : address) {
        if (c == QLatin1Char(':') || c == QLatin1Char('-'))
            continue;
        // One unexpected character rejects the whole address instead of being skipped like a
        // separator.
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return {};
        digits += c.toUpper();
    }
    return digits.size() == 12 ? digits : QString();
}

} // namespace

QString macAddressText(const QStringList &hardwareAddresses)
{
    QString chosen;
    for (const QString &address : hardwareAddresses) {
        const QString digits = hexDigitsOf(address);
        // There is no break, so a later usable address replaces an earlier one.
        if (!digits.isEmpty() && digits != QStringLiteral("000000000000"))
            chosen = digits;
    }
    if (chosen.isEmpty())
        return QString::fromLatin1(kNoMacAddress);
    QStringList pairs;
    // "AABBCCDDEEFF" becomes AA, BB, CC, DD, EE, FF and is then joined with hyphens.
    for (int i = 0; i < 12; i += 2)
        pairs << chosen.mid(i, 2);
    return pairs.join(QLatin1Char('-'));
}

QString GetMACAddress(const QString &machineName)
{
    Q_UNUSED(machineName);
    QStringList addresses;
    for (const QNetworkInterface &adapter : QNetworkInterface::allInterfaces()) {
        if (adapter.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        if (!adapter.hardwareAddress().isEmpty())
            addresses << adapter.hardwareAddress();
    }
    return macAddressText(addresses);
}

} // namespace orvela
