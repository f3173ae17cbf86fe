#pragma once

#include <QString>
#include <QStringList>

namespace orvela
{

inline constexpr char kNoMacAddress[] = "00-00-00-00-00-00";

// The network adapter address of this machine for the login log: "XX-XX-XX-XX-XX-XX" in upper
// case, from the last adapter that is not a loopback and has a hardware address;
// "00-00-00-00-00-00" when there is none. Only the local machine can be asked: the name is
// accepted for the callers' sake and otherwise not used.
QString GetMACAddress(const QString &machineName = {});

// The formatting behind GetMACAddress: of hardware addresses in enumeration order ("aa:bb:..."),
// the last that holds twelve hexadecimal digits and is not all zeros wins.
QString macAddressText(const QStringList &hardwareAddresses);

} // namespace orvela
