/*
 * Checks how one address is chosen from a list and formatted, then that the machine's own address
 * comes in the same form.
 */
#include "MacAddress.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using orvela::macAddressText;

TEST(MacAddress, LastUsableAddressWinsInUpperCase)
{
    struct Case {
        QStringList addresses;
        QString expected;
    };
    // Only six-byte addresses that are not all zero count. The last of these wins, so a zero or
    // shortened entry behind a good one changes nothing, and with none left the zero address is
    // returned.
    const Case cases[] = {
        {{}, "00-00-00-00-00-00"},
        {{"52:54:00:ab:cd:0e"}, "52-54-00-AB-CD-0E"},
        {{"52:54:00:ab:cd:0e", "02:42:ac:11:00:02"}, "02-42-AC-11-00-02"},
        {{"52:54:00:ab:cd:0e", "00:00:00:00:00:00"}, "52-54-00-AB-CD-0E"},
        {{"52:54:00:ab:cd:0e", "", "00:11:22"}, "52-54-00-AB-CD-0E"},
        {{"00:00:00:00:00:00"}, "00-00-00-00-00-00"},
        {{"00:11:22:33:44:55:66:77"}, "00-00-00-00-00-00"}, // not an Ethernet address
    };
    for (const Case &c : cases)
        EXPECT_EQ(macAddressText(c.addresses), c.expected) << c.addresses.join(' ').toStdString();
}

TEST(MacAddress, ThisMachineAnswersInTheLogForm)
{
    const QRegularExpression form("^([0-9A-F]{2}-){5}[0-9A-F]{2}$");
    EXPECT_TRUE(form.match(orvela::GetMACAddress()).hasMatch());
    // A machine name as argument makes no difference to the answer.
    EXPECT_EQ(orvela::GetMACAddress(" \\\\OFFICE-PC "), orvela::GetMACAddress());
}
