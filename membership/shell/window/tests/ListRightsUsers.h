#pragma once

// The kinds of user whose member lists the read-rule tables compare: the demo church's own users and
// two added ones, each with the members he may read as a condition on Person.
#include "TestDatabase.h"

#include <QDate>
#include <QString>
#include <ostream>
#include <vector>

namespace orvela::membership::testing
{

inline const QString kListChurch = QStringLiteral("demo_7351");

struct ListUser {
    const char *id;
    // The members he may read, as a condition on Person; empty: none.
    const char *readable;
    bool mayExport;
    bool mayReadAttendance;
};

inline const ListUser kListUsers[] = {
    {"demo1", "1 = 1", true, true},
    {"kyogu1", "KYOGU = '1교구'", false, true},
    {"guest3", "", false, false},
    // Added below: bound to one area, with the read, attendance and export rights only.
    {"area1", "KYOGU = '1교구' AND GUYUK = '한인타운1구역'", true, true},
    // Added below: unbound, may export and read attendance but not read members.
    {"export1", "", true, true},
};

inline void PrintTo(const ListUser &user, std::ostream *out)
{
    *out << user.id;
}

// Adds the users area1 and export1 to the demo church, with the demo users' password.
inline void addListUsers(orvela::testing::TestDatabase &db)
{
    const struct {
        const char *id;
        const char *district;
        const char *area;
        std::vector<int> rights;
    } added[] = {{"area1", "1교구", "한인타운1구역", {202, 222, 242}}, {"export1", "", "", {222, 242}}};
    for (const auto &user : added) {
        // The demo users' password, already in its stored form.
        db.exec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue,"
                               " CodeLevel, CodeCharged, CodeCharged2, CodeUserName) SELECT churchcode, 0, '0', ?,"
                               " CodeSValue, 2, ?, ?, '시험' FROM CodeList WHERE churchcode = ? AND CodeID = 0"
                               " AND CodeFValue = 'demo1'"),
                {QString::fromLatin1(user.id), QString::fromUtf8(user.district), QString::fromUtf8(user.area),
                 kListChurch});
        for (int right : user.rights)
            db.exec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue,"
                                   " CodeLevel) VALUES (?, ?, '0', '', ?, 1)"),
                    {kListChurch, right, QString::fromLatin1(user.id)});
    }
}

// Every member of the demo church has his (solar) birthday today, so every birthday list holds the
// whole church before the read rule narrows it.
inline void makeEveryBirthdayToday(orvela::testing::TestDatabase &db)
{
    const QDate today = QDate::currentDate();
    db.exec(QStringLiteral("UPDATE Person SET BIRTHDAY = ?, lunar_sun = '양' WHERE churchcode = ?"),
            {QDate(1972, today.month(), today.day()), kListChurch});
}

} // namespace orvela::membership::testing
