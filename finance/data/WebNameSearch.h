#pragma once

#include "FinanceDataModule.h"
#include "ServiceAddress.h"

#include <QList>
#include <QString>
#include <stdexcept>

// The name search through the web service for a slow database link: signs in with the finance
// account (loginFin.php) and posts the name to SearchPersonName.php as a CP949 form, as the
// service's older peers do.
namespace orvela::finance
{

class WebSearchError : public std::runtime_error
{
public:
    explicit WebSearchError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The answer of a search that found nobody.
inline constexpr char kEmptySearchAnswer[] = "<?xml version='1.0' encoding='euc-kr'?><result></result>";

// The form body of the search: "churchcode=..&personname=..&gbcode=0" and a line break, each value
// form-encoded from its CP949 bytes.
QByteArray nameSearchBody(const QString &churchCode, const QString &name);

class WebNameSearch
{
public:
    explicit WebNameSearch(common::ServiceAddress address);

    // The finance account the search signs in with (the one signed in to this program).
    void setCredentials(const QString &userId, const QString &password);

    // Members of the signed-in church whose name begins with the text; columns PER_NUM, NAME,
    // KYOGU, GUYUK, HOME_TEL, BIRTHDAY, SINGUB, JIKBUN. Throws WebSearchError when the service
    // cannot be reached, refuses the account or answers something else than a row document.
    QList<MemberRow> search(const QString &name);

private:
    void signIn();
    QByteArray post(const QString &script, const QByteArray &body, const QByteArray &contentType);

    common::ServiceAddress m_address;
    QString m_userId;
    QString m_password;
    bool m_signedIn = false;
};

} // namespace orvela::finance
