#pragma once

// Small helpers the record-keeping script tests share: reading row documents back and setting up
// rows through the administrative connection.
#include "ServiceFixture.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace orvela::service::testing {

inline const QString kEmptyDocument = QStringLiteral("<?xml version='1.0' encoding='euc-kr'?><result></result>");

// One row of an answer: its tags in the order they came, and their values.
struct AnswerRow {
    QStringList tags;
    QMap<QString, QString> values;
    QString operator[](const QString &tag) const { return values.value(tag, QStringLiteral("<missing>")); }
};

inline QList<AnswerRow> answerRows(const QString &body)
{
    static const QRegularExpression rowPattern(QStringLiteral("<row>(.*?)</row>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellPattern(QStringLiteral("<(\\w+)>([^<]*)</\\1>"));
    QList<AnswerRow> rows;
    for (auto it = rowPattern.globalMatch(body); it.hasNext();) {
        AnswerRow row;
        for (auto cell = cellPattern.globalMatch(it.next().captured(1)); cell.hasNext();) {
            const auto m = cell.next();
            row.tags << m.captured(1);
            row.values.insert(m.captured(1), m.captured(2));
        }
        rows << row;
    }
    return rows;
}

// The values of one tag over all rows, in answer order.
inline QStringList column(const QString &body, const QString &tag)
{
    QStringList values;
    for (const AnswerRow &row : answerRows(body))
        values << row[tag];
    return values;
}

// Runs a statement on the administrative connection; a failure fails the test.
inline QSqlQuery adminQuery(ServiceFixture &fixture, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(fixture.database().connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return q;
}

inline int adminCount(ServiceFixture &fixture, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = adminQuery(fixture, sql, values);
    return q.next() ? q.value(0).toInt() : -1;
}

// The key of the row just inserted on the administrative connection.
inline int adminInsert(ServiceFixture &fixture, const QString &sql, const QVariantList &values = {})
{
    return adminQuery(fixture, sql, values).lastInsertId().toInt();
}

inline void addMember(ServiceFixture &fixture, const QString &church, int number, const QString &kyogu,
                      const QString &guyuk = QStringLiteral("1구역"))
{
    adminQuery(
        fixture,
        QStringLiteral(
            "INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, GUYUK, STATE) VALUES (?, ?, ?, ?, ?, '교인')"),
        {church, number, QStringLiteral("시험%1").arg(number), kyogu, guyuk});
}

// Tokens of the demo users, signed in once per suite.
class Tokens {
public:
    explicit Tokens(ServiceFixture &fixture) : m_fixture(fixture) {}
    QString operator()(const QString &user)
    {
        if (!m_tokens.contains(user))
            m_tokens.insert(user, m_fixture.login(user));
        return m_tokens.value(user);
    }

private:
    ServiceFixture &m_fixture;
    QMap<QString, QString> m_tokens;
};

} // namespace orvela::service::testing
