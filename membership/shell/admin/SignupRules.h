#pragma once

#include <QString>
#include <optional>

namespace orvela::membership
{

// What the church sign-up form collects, as typed.
struct SignupInput {
    QString adminId;
    QString password;
    QString confirmation;
    QString cryptCode;
    QString contactName;
    QString countryCode;
    QString contactNumber;
    QString email;
    QString churchName;
    QString pastor;
};

// The first rule the input breaks: its message and the objectName of the box to put the cursor in
// (empty when no box is named).
struct SignupRefusal {
    QString message;
    QString box;
};

// The checks the form makes before asking the service, in the order the user meets their messages.
std::optional<SignupRefusal> signupInputRefusal(const SignupInput &input);

// Country code, "-" and number, every "+" left out.
QString signupContactPhone(const QString &countryCode, const QString &number);
// The tenant key of the new church: administrator ID, "_" and the four digits.
QString signupChurchCode(const QString &adminId, const QString &cryptCode);

// Messages the sign-up shows.
inline const QString kSignupIdTaken =
    QStringLiteral("사용중인 교적 관리자 아이디(ID)가 존재합니다. 변경하시기 바랍니다.");
inline const QString kSignupIdFree = QStringLiteral("사용 가능한 아이디 입니다.");
inline const QString kSignupCodeTaken =
    QStringLiteral("이미 등록되었거나 암호화코드와 중복된 값이 존재합니다. 변경하시기 바랍니다.");
inline const QString kSignupAccountTaken =
    QStringLiteral("이미 등록되었거나 사용중인 교적 관리자 아이디(ID)가 존재합니다. 변경하시기 바랍니다.");
inline const QString kSignupFinanceTaken =
    QStringLiteral("이미 등록되었거나 사용중인 재정 관리자 아이디(ID)가 존재합니다. 변경하시기 바랍니다.");
inline const QString kSignupDone = QStringLiteral("사용 신청이 완료되었습니다.");
inline const QString kSignupReady =
    QStringLiteral("입력하신 정보로  서버 세팅이 완료되었습니다.  등록하신 계정으로 로그인 하시기 바랍니다.");
// The service's own rule for administrator IDs: the church code names a folder of the photo store.
inline const QString kSignupIdLettersDigits = QStringLiteral("교적아이디는 영문과 숫자로만 입력해 주세요.");
inline const QString kSignupRefused = QStringLiteral("사용 신청이 처리되지 않았습니다. 입력하신 정보를 확인해 주세요.");
inline const QString kSignupNoAnswer = QStringLiteral("서버에 연결할 수 없습니다. 잠시 후 다시 신청해 주세요.");

} // namespace orvela::membership
