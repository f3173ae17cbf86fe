/*
 * Plain text rules that need neither database nor window. memberNumberFromBarcode() strips the
 * layout characters from a scan, memberNumberValue() converts what is left, and its nullopt is the
 * case that notANumberMessage() puts into words.
 */
#include "EntryRules.h"

#include <array>

namespace orvela::finance
{

QString offeringTypeOfBarcodeDigit(QChar digit)
{
    static const std::array<const char *, 6> types = {"십일조",   "감사헌금", "주정헌금",
                                                      "건축헌금", "선교헌금", "구제헌금"};
    // '1' gives index 0 and '6' gives 5; '0' gives -1 and 'A' gives 16, so both fall to the range
    // check.
    const int index = digit.unicode() - '1';
    if (index < 0 || index >= int(types.size()))
        return {};
    return QString::fromUtf8(types[size_t(index)]);
}

MemberNumberEntry memberNumberFromBarcode(const QString &text, bool barcodeEntry, BarcodeLayout layout)
{
    // A number typed by hand keeps every digit; only a scanned code carries layout characters.
    if (!barcodeEntry)
        return {text, {}};
    if (layout == BarcodeLayout::MemberNumber)
        return {text.mid(1), {}};
    MemberNumberEntry entry;
    if (!text.isEmpty())
        entry.offeringType = offeringTypeOfBarcodeDigit(text.at(0));
    const QString rest = text.mid(1);
    // "3001257" names 주정헌금 and leaves "00125", which later converts to 125. The max holds the
    // length at 0 when nothing follows the digit.
    entry.numberText = rest.left(std::max<qsizetype>(0, rest.size() - 1));
    return entry;
}

std::optional<int> memberNumberValue(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString notANumberMessage(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("교인번호를 입력하시기 바랍니다.");
    return QStringLiteral("'%1'은(는) 올바른 교인번호가 아닙니다.").arg(text);
}

std::optional<QString> matchingOfferingType(const QString &typed, const QStringList &churchTypes)
{
    const QString wanted = typed.trimmed();
    for (const QString &type : churchTypes) {
        // A blank text names no type, even if the list holds a blank entry.
        if (type.trimmed() == wanted && !wanted.isEmpty())
            return type;
    }
    return std::nullopt;
}

} // namespace orvela::finance
