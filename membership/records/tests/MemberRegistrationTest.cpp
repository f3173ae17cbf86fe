// The member number a new member is stored under when another user takes the one shown.
#include "MemberRegistration.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>
#include <set>

namespace orvela::membership
{
namespace
{

// The two callbacks stand in for the service: one answers with the next number from a list, the
// other stores a number in a set and refuses it as a duplicate if it is already there. No form or
// database is needed.
TEST(MemberRegistrationTest, ATakenNumberIsRetriedWithTheNextFreeOne)
{
    struct Case {
        const char *what;
        std::set<int> taken; // numbers already stored when the insert is sent
        int shown;
        QList<int> fetched; // what each new fetch answers (0: the read failed)
        int registered;
        bool changed;
        int requests;
    };
    // In the third case 3 is refused and the fetch answers 3 again; that is no progress, so 4 is
    // tried. A failed read (0) leads to 4 in the same way. In the last case 3 and the fetched 4
    // are both refused, and 5 is stored with the third request.
    const std::vector<Case> cases = {
        {"free at once", {1, 2}, 3, {}, 3, false, 1},
        {"taken, the fetch knows the next", {1, 2, 3}, 3, {4}, 4, true, 2},
        {"taken, the fetch still answers the taken one", {1, 2, 3}, 3, {3}, 4, true, 2},
        {"taken, the fetch fails", {1, 2, 3}, 3, {0}, 4, true, 2},
        {"taken twice in a row", {1, 2, 3, 4}, 3, {4, 5}, 5, true, 3},
    };
    for (const Case &c : cases) {
        // Working copies, because the callbacks below change both.
        std::set<int> stored = c.taken;
        QList<int> fetched = c.fetched;
        int requests = 0;
        const RegisteredNumber r = insertWithFreeNumber(
            c.shown, [&] { return fetched.isEmpty() ? 0 : fetched.takeFirst(); },
            [&](int number) {
                ++requests;
                // insert() reports false in second when the number is already in the set, which
                // plays the part of the unique key.
                if (!stored.insert(number).second)
                    return QStringLiteral("ERROR DUP");
                return QStringLiteral("OK %1").arg(number);
            });
        EXPECT_EQ(r.number, c.registered) << c.what;
        EXPECT_EQ(r.changed, c.changed) << c.what;
        EXPECT_EQ(requests, c.requests) << c.what;
        EXPECT_EQ(r.answer, QStringLiteral("OK %1").arg(c.registered)) << c.what;
    }
}

TEST(MemberRegistrationTest, GivesUpAfterAFewTakenNumbersAndAnOtherRefusalIsNotRetried)
{
    // Every number is refused and every fetch fails, so only the limit on attempts can end this.
    // The fifth refusal is handed back as the answer.
    int requests = 0;
    RegisteredNumber r = insertWithFreeNumber(
        7, [] { return 0; },
        [&](int) {
            ++requests;
            return QStringLiteral("ERROR DUP");
        });
    EXPECT_EQ(r.answer, QStringLiteral("ERROR DUP"));
    EXPECT_EQ(requests, 5);

    // The fetch offers 8, yet a refusal other than a duplicate must end after one request with the
    // number unchanged.
    requests = 0;
    r = insertWithFreeNumber(
        7, [] { return 8; },
        [&](int) {
            ++requests;
            return QStringLiteral("ERROR DENIED");
        });
    EXPECT_EQ(r.answer, QStringLiteral("ERROR DENIED"));
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(r.changed);
}

TEST(MemberRegistrationTest, ListPromptsAreSentEmptyAndTheCarNumberOnlyWhenAsked)
{
    NewMember m;
    m.per_num = QStringLiteral("12");
    m.name = QStringLiteral(" 홍길동 ");
    m.sex = QStringLiteral("성별");
    m.singub = QStringLiteral("신급선택");
    m.jikbun = QStringLiteral("직분선택");
    m.kyogu = QStringLiteral("교구선택");
    m.guyuk = QStringLiteral("선택");
    m.job = QStringLiteral("선택");
    m.relation = QStringLiteral("세대주");
    m.carnum = QStringLiteral("7XYZ123");
    // Holds m by reference, so a second call sees a flag set in between. The map serves lookups;
    // the list is kept beside it because the map loses the sending order.
    auto sent = [&m] {
        QMap<QString, QString> values;
        QStringList keys;
        const common::ServiceQuery query = personInfoInsertQuery(m, QStringLiteral("demo_7351"));
        for (const auto &[key, value] : query.pairs()) {
            values.insert(key, value);
            keys << key;
        }
        return std::pair{values, keys};
    };
    auto [values, keys] = sent();
    for (const char *key : {"sex", "singub", "jikbun", "kyogu", "guyuk", "job"})
        EXPECT_EQ(values.value(QLatin1String(key)), QString()) << key;
    EXPECT_EQ(values.value("relation"), QStringLiteral("세대주"));
    EXPECT_EQ(values.value("name"), QStringLiteral("홍길동"));
    // The number is filled in above, so its absence here is due to the flag alone.
    EXPECT_FALSE(keys.contains(QStringLiteral("carnum")));
    m.sendCarNumber = true;
    std::tie(values, keys) = sent();
    EXPECT_EQ(values.value("carnum"), QStringLiteral("7XYZ123"));
    // The optional key must go in directly before relation, not at the end of the query.
    EXPECT_EQ(keys.indexOf(QStringLiteral("carnum")) + 1, keys.indexOf(QStringLiteral("relation")));
    EXPECT_EQ(keys.last(), QStringLiteral("churchcode"));
}

} // namespace
} // namespace orvela::membership
