/*
 * Fills the Person table with invented church members, one household at a time. A seeded random
 * source supplies each choice: first what a household shares, then the details of each person in
 * it. The finished rows collect in one flat list of values, which is written with a multi-row
 * INSERT whenever a full batch is ready and once more for the remainder. The order in which values
 * are appended must match the column list, because they are bound by position alone. The table's
 * statistics are refreshed last, once the rows are in.
 */
#include "MemberGenerator.h"

#include "TextEncodings.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace orvela::service::bench
{

namespace
{

// A weight counts only relative to the others in its table. The surname weights add up to 89.8 and
// are normalised when drawn, so 김 comes up in about 23.9% of draws (21.5 / 89.8).
struct Weighted {
    const char *text;
    double weight;
};

// Share of the population in percent (census figures, rounded); the rest falls on rarer names.
constexpr Weighted kSurnames[] = {
    {"김", 21.5}, {"이", 14.7}, {"박", 8.4}, {"최", 4.7}, {"정", 4.3}, {"강", 2.4}, {"조", 2.1}, {"윤", 2.1},
    {"장", 2.0},  {"임", 1.7},  {"한", 1.5}, {"오", 1.5}, {"서", 1.5}, {"신", 1.4}, {"권", 1.4}, {"황", 1.4},
    {"안", 1.3},  {"송", 1.3},  {"류", 1.2}, {"전", 1.1}, {"홍", 1.1}, {"고", 0.9}, {"문", 0.9}, {"양", 0.9},
    {"손", 0.9},  {"배", 0.8},  {"백", 0.7}, {"허", 0.7}, {"유", 0.6}, {"남", 0.6}, {"심", 0.5}, {"노", 0.5},
    {"하", 0.5},  {"곽", 0.4},  {"성", 0.4}, {"차", 0.4}, {"주", 0.4}, {"우", 0.4}, {"구", 0.4}, {"민", 0.3},
};

// Given names common over the generations a congregation spans.
constexpr const char *kGivenNames[] = {
    "영수", "영호", "영희", "정숙", "순자", "영자", "정희", "민준", "서연", "지훈", "지민", "서준", "하은",
    "현우", "수진", "지영", "은정", "미경", "성민", "동현", "예은", "도윤", "하준", "민서", "지우", "준호",
    "상철", "경희", "미숙", "혜진", "은지", "성호", "재원", "유진", "승현", "태희", "수민", "다은", "건우",
    "시우", "은서", "지호", "채원", "주원", "민지", "소연", "현정", "진호", "광수", "명숙",
};

// Korean given names are spread thin: even the most common is borne by well under one percent of
// people. Most generated names are two syllables from these lists, more common ones first.
constexpr const char *kFirstSyllables[] = {"민", "서", "지", "현", "수", "영", "성", "정", "준", "은",
                                           "예", "하", "도", "승", "태", "진", "재", "동", "상", "경",
                                           "미", "혜", "유", "윤", "주", "희", "소", "채", "다", "시",
                                           "우", "건", "종", "용", "광", "명", "선", "연", "원", "인"};
constexpr const char *kSecondSyllables[] = {"준", "서", "연", "민", "우", "현", "호", "진", "수", "영",
                                            "희", "은", "아", "원", "윤", "지", "훈", "혁", "석", "철",
                                            "숙", "자", "경", "미", "정", "빈", "린", "율", "예", "하",
                                            "찬", "규", "성", "기", "주", "란", "옥", "순", "식", "환"};

constexpr const char *kStreets[] = {"W 6th St",      "Wilshire Blvd", "S Western Ave",    "W Olympic Blvd",
                                    "S Vermont Ave", "Beach Blvd",    "Orangethorpe Ave", "Commonwealth Ave",
                                    "Crenshaw Blvd", "Artesia Blvd",  "Main St",          "Sunset Blvd"};
constexpr const char *kCities[] = {"Los Angeles CA 90005",  "Los Angeles CA 90010", "Fullerton CA 92833",
                                   "Buena Park CA 90621",   "Irvine CA 92620",      "Torrance CA 90501",
                                   "Garden Grove CA 92840", "Cerritos CA 90703",    "La Crescenta CA 91214"};
constexpr const char *kAreaCodes[] = {"213", "323", "714", "562", "949"};
// Entries are drawn with equal chance, so repeating one is how it gets more weight: 성도 fills three
// of the eight places and is drawn 37.5% of the time.
constexpr const char *kOffices[] = {"성도", "성도", "성도", "집사", "집사", "권사", "안수집사", "장로"};
constexpr const char *kGrades[] = {"세례", "세례", "학습", "입교", "유아세례", ""};
constexpr const char *kDepartments[] = {"장년부", "청년부", "중고등부", "주일학교", "영아부"};

// Every draw advances the same engine, so adding, removing or moving one changes what a given seed
// yields from that point on.
class Picker
{
public:
    explicit Picker(unsigned seed) : m_random(seed) {}

    // Both ends are included, and low must not exceed high.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    template <std::size_t N> QString any(const char *const (&list)[N])
    {
        return QString::fromUtf8(list[std::size_t(between(0, int(N) - 1))]);
    }
    QString surname()
    {
        static const std::discrete_distribution<int> pick = [] {
            std::vector<double> weights;
            for (const Weighted &w : kSurnames)
                weights.push_back(w.weight);
            return std::discrete_distribution<int>(weights.begin(), weights.end());
        }();
        // Drawing is a non-const operation on a distribution, so each call works on a copy and the
        // shared static, built once, stays unchanged.
        auto distribution = pick;
        return QString::fromUtf8(kSurnames[distribution(m_random)].text);
    }
    // One name in five from the common list, the rest from syllables drawn with a mild lean
    // towards the front of each list: no full name is borne by more than a few in ten thousand.
    QString givenName()
    {
        if (between(0, 4) == 0)
            return any(kGivenNames);
        return QString::fromUtf8(leaning(kFirstSyllables)) + QString::fromUtf8(leaning(kSecondSyllables));
    }
    // Households: one person 25%, two 25%, three 20%, four 20%, five 7%, six 3%.
    int householdSize()
    {
        static const std::discrete_distribution<int> pick{25, 25, 20, 20, 7, 3};
        auto distribution = pick;
        // The distribution yields an index from 0 to 5, so index 2, with its 20%, means a
        // household of three.
        return distribution(m_random) + 1;
    }

private:
    template <std::size_t N> const char *leaning(const char *const (&list)[N])
    {
        const double u = std::uniform_real_distribution<double>(0, 1)(m_random);
        // Raising u to 1.5 pulls it towards 0 and so towards the front of the list. With 40
        // entries, u = 0.5 gives 40 * 0.354 = 14.1, hence index 14 instead of 20; the first entry
        // gets about 8.6% of draws and the last about 1.7%. The min keeps the index in range
        // should u round up to 1.
        return list[std::min(N - 1, std::size_t(double(N) * std::pow(u, 1.5)))];
    }

    std::mt19937 m_random;
};

// addMembers appends its values in exactly this order. A column added here needs its value at the
// same place there, and a new kColumnCount.
const char *kColumns = "churchcode, PER_NUM, NAME, KYOGU, GUYUK, SEX, BIRTHDAY, REGISTDAY, HOME_TEL, HAND_PHONE, "
                       "EMAIL, JIKBUN, SINGUB, PART_CODE, STATE, FAMILY_CODE, ADDRESS, relation, lunar_sun";
constexpr int kColumnCount = 19;
// A full statement carries 1000 * 19 = 19,000 placeholders. MariaDB accepts at most 65,535 in a
// prepared statement, so 19 columns leave room for 3,449 rows.
constexpr int kRowsPerStatement = 1000;

// Expects whole rows laid end to end, and at least one of them, since zero rows would leave VALUES
// with nothing after it. Batches inserted by earlier calls are not rolled back here when this one
// fails.
bool insertRows(QSqlDatabase db, const QVariantList &values)
{
    const int rows = int(values.size()) / kColumnCount;
    QString row = QStringLiteral("(") + QStringList(kColumnCount, QStringLiteral("?")).join(',') + QLatin1Char(')');
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO Person (%1) VALUES ").arg(QLatin1String(kColumns)) +
                   QStringList(rows, row).join(','))) {
        std::fprintf(stderr, "member generator: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    // Placeholders are numbered from 0 across all rows, so value 40 belongs to row 2 (40 / 19),
    // column 2 (40 % 19), which is NAME.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) {
        std::fprintf(stderr, "member generator: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

} // namespace

// Numbers run from firstNumber to firstNumber + count - 1. With a count of zero no rows are
// written, but the table is still analysed.
bool addMembers(QSqlDatabase db, const QString &church, int count, int firstNumber, unsigned seed)
{
    Picker pick(seed);
    QVariantList values;
    int number = firstNumber;
    const int last = firstNumber + count;
    while (number < last) {
        // The last household is cut to the members still wanted: for a count of 5, a first
        // household of three leaves room for two, even if four are drawn.
        const int size = std::min(pick.householdSize(), last - number);
        // The head's own member number doubles as the family code, so households within one run
        // cannot share a code.
        const QString family = QString::number(number);
        const QString surname = pick.surname();
        const QString district = QStringLiteral("%1교구").arg(pick.between(1, 8));
        const QString area = QStringLiteral("%1구역").arg(pick.between(1, 12));
        const QString address = orvela::toUrlForm(
            QStringLiteral("%1 %2 %3").arg(pick.between(100, 9999)).arg(pick.any(kStreets), pick.any(kCities)));
        // The last group is padded to four digits, so 42 becomes 0042.
        const QString homeTel =
            QStringLiteral("213-%1-%2").arg(pick.between(200, 999)).arg(pick.between(0, 9999), 4, 10, QLatin1Char('0'));
        const int headBirthYear = pick.between(1935, 1995);
        const bool headMale = pick.between(0, 9) < 8;
        for (int i = 0; i < size; ++i, ++number) {
            // The head and the spouse are adults; the others are their children.
            const bool spouse = i == 1;
            const bool child = i >= 2;
            // Korean wives and husbands keep their own surnames, so the spouse gets a fresh draw,
            // while children take the head's.
            const QString name = (spouse ? pick.surname() : surname) + pick.givenName();
            const bool male = i == 0 ? headMale : spouse ? !headMale : pick.between(0, 1) == 0;
            // Children are born 22 to 40 years after the head, capped at 2023: a head born in 1990
            // with a draw of 38 would give 2028, which becomes 2023.
            const int birthYear = child ? std::min(2023, headBirthYear + pick.between(22, 40))
                                        : headBirthYear + (spouse ? pick.between(-4, 4) : 0);
            // Days stop at 28 so that the date is valid in every month, February included.
            const QDate birthday(birthYear, pick.between(1, 12), pick.between(1, 28));
            // The latest possible registration is 8,800 days on, 4 February 2024.
            const QDate registered = QDate(2000, 1, 1).addDays(pick.between(0, 8800));
            values << church << number << name << district << area
                   << (male ? QStringLiteral("남") : QStringLiteral("여")) << birthday << registered << homeTel
                   << QStringLiteral("%1-%2-%3")
                          .arg(pick.any(kAreaCodes))
                          .arg(pick.between(200, 999))
                          .arg(pick.between(0, 9999), 4, 10, QLatin1Char('0'))
                   << QStringLiteral("member%1@example.com").arg(number)
                   << (child ? QStringLiteral("성도") : pick.any(kOffices)) << pick.any(kGrades)
                   << (child ? pick.any(kDepartments) : QStringLiteral("장년부"))
                   << (pick.between(0, 9) == 0 ? QStringLiteral("타교회") : QStringLiteral("교인")) << family << address
                   << (i == 0   ? QStringLiteral("본인")
                       : spouse ? QStringLiteral("배우자")
                                : QStringLiteral("자녀"))
                   << (pick.between(0, 19) == 0 ? QStringLiteral("음") : QStringLiteral("양"));
            // The check runs after each member, not each household, so a family may be split
            // between two statements.
            if (values.size() / kColumnCount == kRowsPerStatement) {
                if (!insertRows(db, values))
                    return false;
                values.clear();
            }
        }
    }
    // Writes the last, partly filled batch. When count is a multiple of 1,000 the list is already
    // empty here and insertRows must not be called; 2,500 members leave 500 rows.
    if (!values.isEmpty() && !insertRows(db, values))
        return false;
    // After thousands of new rows the optimizer's picture of the table is stale until the server
    // gets round to it; reads straight after a bulk load would be planned on the old one.
    QSqlQuery analyze(db);
    // A failure here returns false although the new rows are already inserted.
    if (!analyze.exec(QStringLiteral("ANALYZE TABLE Person"))) {
        std::fprintf(stderr, "member generator: %s\n", qPrintable(analyze.lastError().text()));
        return false;
    }
    return true;
}

} // namespace orvela::service::bench
