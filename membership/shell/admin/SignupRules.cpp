/*
 * Checks a sign-up form and builds two of the values derived from it. The check goes through the
 * fields in a fixed order and stops at the first problem, returning the message together with the
 * name of the box it concerns, so one warning is shown at a time. The two builders only join text
 * and check nothing, so the input should have passed the check first.
 */
#include "SignupRules.h"

#include "TextHelpers.h"

#include <QRegularExpression>

namespace orvela::membership
{

std::optional<SignupRefusal> signupInputRefusal(const SignupInput &input)
{
    // Static, so each pattern is compiled once and reused by later calls.
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Za-z0-9]+$"));
    // The service takes ASCII digits only, whatever other scripts call a digit.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // Email and code are judged without surrounding spaces, but input itself is unchanged; a
    // caller that passes them on has to trim them again.
    const QString email = input.email.trimmed();
    const QString code = input.cryptCode.trimmed();
    if (input.contactName.trimmed().isEmpty())
        return SignupRefusal{QStringLiteral("담당자 이름을 입력해 주세요."), QStringLiteral("EditR1")};
    if (input.contactNumber.trimmed().isEmpty())
        return SignupRefusal{QStringLiteral("담당자 연락처를 입력해 주세요."), QStringLiteral("EditR21")};
    if (email.isEmpty())
        return SignupRefusal{QStringLiteral("담당자 Email을 입력해 주세요."), QStringLiteral("EditR3")};
    if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.')))
        return SignupRefusal{QStringLiteral("E-mail 주소가 올바르지 않습니다."), QStringLiteral("EditR3")};
    // ID and password are measured untrimmed, so spaces count towards the length. An ID with a
    // space then fails the next test.
    if (input.adminId.size() < 4)
        return SignupRefusal{QStringLiteral("교적아이디는 4자 이상이어야 합니다."), QStringLiteral("EditR4")};
    if (!lettersAndDigits.match(input.adminId).hasMatch())
        return SignupRefusal{kSignupIdLettersDigits, QStringLiteral("EditR4")};
    if (input.password.size() < 4)
        return SignupRefusal{QStringLiteral("교적비밀번호는 4자리 이상이어야 합니다."), QStringLiteral("EditR5")};
    // Compared exactly, including case and spaces; the refusal points to the confirmation box.
    if (input.password != input.confirmation)
        return SignupRefusal{QStringLiteral("교적비밀번호가 일치하지 않습니다."), QStringLiteral("Edit1")};
    if (!IsDigitsOnly(code) || !fourDigits.match(code).hasMatch())
        return SignupRefusal{QStringLiteral("암호화코드를 숫자4자리로 입력하세요"), QStringLiteral("EditR8")};
    if (input.churchName.trimmed().isEmpty())
        return SignupRefusal{QStringLiteral("신청교회명을 입력하세요"), QStringLiteral("EditR9")};
    if (input.pastor.trimmed().isEmpty())
        return SignupRefusal{QStringLiteral("담임목사님 성명을 입력하세요."), QStringLiteral("EditR10")};
    return std::nullopt;
}

// Every plus sign is dropped, not just a leading one: "+82" and "10-1234" give "82-10-1234".
QString signupContactPhone(const QString &countryCode, const QString &number)
{
    return QString(countryCode + QLatin1Char('-') + number).remove(QLatin1Char('+'));
}

// ID "abcd" with code "0123" gives "abcd_0123". The ID rule admits no underscore, so the first one
// marks where the code begins.
QString signupChurchCode(const QString &adminId, const QString &cryptCode)
{
    return adminId + QLatin1Char('_') + cryptCode;
}

} // namespace orvela::membership
