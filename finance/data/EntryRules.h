#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The rules of the contribution entry that do not need a window: how a scanned or typed member
// number is read, which column orders the day list, and which offering type a text names.
namespace orvela::finance
{

// The barcode layouts of the choice "교번" / "교번+헌금".
enum class BarcodeLayout { MemberNumber = 0, TypeAndMemberNumber = 1 };

struct MemberNumberEntry {
    QString numberText;   // what is left for the member number
    QString offeringType; // set by the "교번+헌금" layout's leading digit, else empty
};

// Without barcode entry the typed text is the member number as it stands. With barcode entry,
// "교번" drops the barcode's leading character; "교번+헌금" reads the offering type from the
// leading digit ("1" 십일조 ... "6" 구제헌금), then drops it and the trailing check character.
MemberNumberEntry memberNumberFromBarcode(const QString &text, bool barcodeEntry, BarcodeLayout layout);

// The offering type a barcode's leading digit stands for; empty for any other character.
QString offeringTypeOfBarcodeDigit(QChar digit);

// The member number as an integer; nullopt when the text is not a whole number.
std::optional<int> memberNumberValue(const QString &text);
// The program's error message for a member number that is not a number.
QString notANumberMessage(const QString &text);

// The day list's orders of the choice "정렬방식".
enum class DayListOrder { ByName = 0, ByOfferingType = 1, ByInputOrder = 2 };

// The church's offering type the typed text names (compared trimmed); nullopt when it names none.
std::optional<QString> matchingOfferingType(const QString &typed, const QStringList &churchTypes);

} // namespace orvela::finance
