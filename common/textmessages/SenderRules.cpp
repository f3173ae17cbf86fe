/*
 * Holds the text rules of sending: which numbers count, how number and message are formed for the
 * service, and how sheet rows become recipients. The functions keep no state and report problems
 * through their return values.
 */
#include "SenderRules.h"

namespace orvela::messaging
{

// Measures the text as typed, hyphens and blanks included: "555-0199" has 8 characters and does
// not count, "5550-1234" has 9 and does.
bool numberCounts(const QString &number)
{
    return number.size() > 8;
}

QString lastFourConversionError(const QList<Recipient> &recipients)
{
    for (const Recipient &r : recipients) {
        if (!numberCounts(r.number))
            continue;
        // "213-373-42a3" gives "42a3", which is reported. Blanks around the four characters are
        // tolerated and a leading hyphen reads as a minus sign, so "-123" converts. The first
        // number that fails decides the message.
        const QString lastFour = r.number.right(4);
        bool ok = false;
        lastFour.trimmed().toInt(&ok);
        if (!ok || lastFour.trimmed().isEmpty())
            return QStringLiteral("'%1' is not a valid integer value").arg(lastFour);
    }
    return {};
}

int countingNumbers(const QList<Recipient> &recipients)
{
    int count = 0;
    for (const Recipient &r : recipients)
        count += numberCounts(r.number) ? 1 : 0;
    return count;
}

QString serviceNumber(const QString &number)
{
    QString digits;
    for (const QChar c : number)
        if (c != u' ' && c != u'-' && c != u'.' && c != u'(' && c != u')')
            digits.append(c);
    return QStringLiteral("+1") + digits;
}

// A line end is added only where the memo lacks one, and an empty memo adds no blank line: "Hi"
// becomes "Hi", a line end and the reply line.
QString messageBody(const QString &memo, const QString &senderNumber)
{
    QString body = memo;
    if (!body.isEmpty() && !body.endsWith(u'\n'))
        body.append(u'\n');
    return body + QStringLiteral("회신번호: ") + senderNumber + u'\n';
}

// Each row becomes a recipient, even an empty one, so positions match the sheet. Rows without a
// usable number drop out later through numberCounts.
QList<Recipient> recipientsOfSheet(const QList<QStringList> &rows)
{
    QList<Recipient> recipients;
    for (const QStringList &row : rows)
        recipients.append(Recipient{row.value(0), row.value(1), {}});
    return recipients;
}

} // namespace orvela::messaging

namespace orvela::messaging
{

// " TRUE " and "-1" are true, "0" is false. An empty value is not a number and gives nullopt, so
// the caller can tell "not set" from false.
std::optional<bool> iniBoolean(const QString &value)
{
    const QString text = value.trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number != 0;
}

QString loginFailureKey(const QString &accountId)
{
    return QStringLiteral("login-id:") + accountId.toLower();
}

} // namespace orvela::messaging
