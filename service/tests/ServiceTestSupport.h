#pragma once

// What the service suites share: one service per suite with its signed-in users, the
// administrative connection for setting up and checking rows, and readers of row documents.
#include "ServiceFixture.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace orvela::service::testing
{

// A real JPEG of a small picture shaded by `fill`, padded with comment segments (filled with `fill`)
// to `size` bytes when asked, as a large photo would be.
inline QByteArray jpegPicture(char fill, int size = 0)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(static_cast<unsigned char>(fill), 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    QByteArray padding;
    for (qsizetype remaining = size - bytes.size(); remaining > 0;) {
        qsizetype segment = std::min<qsizetype>(remaining, 65537); // marker, length and up to 65,533 bytes
        if (remaining - segment > 0 && remaining - segment < 4)
            segment -= 4;
        const qsizetype length = segment - 2;
        padding += QByteArray("\xFF\xFE", 2) + char(length >> 8) + char(length & 0xFF) + QByteArray(segment - 4, fill);
        remaining -= segment;
    }
    return bytes.left(2) + padding + bytes.mid(2);
}

// A real PNG and a real one-pixel GIF.
inline QByteArray pngPicture()
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray gifPicture()
{
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00\x21\xF9\x04\x01\x00\x00\x00\x00"
                      "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                      43);
}

// The 46 member columns of a member answer, in the order the service writes them.
inline const QStringList kMemberTags = {
    "NAME",          "KYOGU",         "GUYUK",      "HOME_TEL",  "HAND_PHONE",  "EMAIL",         "REGISTDAY",
    "BIRTHDAY",      "SEX",           "SINGUB",     "JIKBUN",    "PART_CODE",   "JOB",           "OFFICE_TEL",
    "OFFICE_NAME",   "ADDRESS",       "PER_NUM",    "STATE",     "FAMILY_CODE", "FaceImagePath", "FAMILYIMAGEPATH",
    "RECID",         "SUPPORT_PART",  "LEADER",     "MAJOR",     "LUNAR_SUN",   "WEDDING",       "POST_NUM",
    "RELATION",      "LEADER_TEL",    "APPOINTDAY", "YOUA_DAY",  "BAPTDAY",     "SCHOOL",        "YOUA_MAN",
    "LASTSCHOOL",    "CHURCH",        "CARNUM",     "PRECHURCH", "ETC",         "LON",           "LAT",
    "ISKYOGULEADER", "ISGUYUKLEADER", "MARDAY",     "STUDAY"};

// The name search leaves out three of them.
inline QStringList nameSearchTags()
{
    QStringList tags = kMemberTags;
    for (const char *dropped : {"RECID", "SUPPORT_PART", "APPOINTDAY"})
        tags.removeOne(QLatin1String(dropped));
    return tags;
}

inline const QString kEmptyDocument = QStringLiteral("<?xml version='1.0' encoding='euc-kr'?><result></result>");

// The text inside each <row> of an answer, in answer order.
inline QStringList rowTexts(const QString &body)
{
    static const QRegularExpression rowPattern(QStringLiteral("<row>(.*?)</row>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    QStringList rows;
    for (auto it = rowPattern.globalMatch(body); it.hasNext();)
        rows << it.next().captured(1);
    return rows;
}

// The value of the first <name> element in a text; "<missing>" when there is none.
inline QString tag(const QString &text, const QString &name)
{
    const auto m = QRegularExpression(QStringLiteral("<%1>([^<]*)</%1>").arg(name)).match(text);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<missing>");
}

// One row of an answer: its tags in the order they came, and their values.
struct AnswerRow {
    QStringList tags;
    QMap<QString, QString> values;
    QString operator[](const QString &tag) const { return values.value(tag, QStringLiteral("<missing>")); }
};

inline AnswerRow answerRow(const QString &rowText)
{
    static const QRegularExpression cellPattern(QStringLiteral("<(\\w+)>([^<]*)</\\1>"));
    AnswerRow row;
    for (auto cell = cellPattern.globalMatch(rowText); cell.hasNext();) {
        const auto m = cell.next();
        row.tags << m.captured(1);
        row.values.insert(m.captured(1), m.captured(2));
    }
    return row;
}

inline QList<AnswerRow> answerRows(const QString &body)
{
    QList<AnswerRow> rows;
    for (const QString &rowText : rowTexts(body))
        rows << answerRow(rowText);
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

// A suite over one service and fresh database of its own, made once for all its tests. The suite
// names its database in public: `static constexpr const char *kDatabase = "service_…";` (suites run
// in parallel processes, each on a database of its own).
template <typename Suite> class ServiceSuite : public ::testing::Test
{
public:
    static void SetUpTestSuite() { fixture = new ServiceFixture(QString::fromUtf8(Suite::kDatabase)); }
    static void TearDownTestSuite()
    {
        signedIn.clear();
        delete fixture;
        fixture = nullptr;
    }

protected:
    void SetUp() override
    {
        ORVELA_REQUIRE_READY(*fixture);
        setUpReadyTest();
    }
    // What a suite does before each test once its service is up.
    virtual void setUpReadyTest() {}

    // The session token of a demo user, signed in at its first use in the suite ("" when refused).
    static QString tokenOf(const QString &user)
    {
        if (!signedIn.contains(user))
            signedIn.insert(user, fixture->login(user));
        return signedIn.value(user);
    }
    // The session token of a finance account of the demo data ("" when refused).
    static QString financeTokenOf(const QString &user)
    {
        const QString key = QStringLiteral("finance:") + user;
        if (!signedIn.contains(key))
            signedIn.insert(
                key,
                tag(fixture->get(QStringLiteral("loginFin.php"), QStringLiteral("id1=%1&passwd1=orvela7351").arg(user))
                        .body,
                    QStringLiteral("token")));
        return signedIn.value(key);
    }
    static Reply getAs(const QString &user, const QString &script, const QString &query)
    {
        return fixture->get(script, query, tokenOf(user));
    }

    // Runs a statement on the administrative connection; a failure fails the test.
    static void exec(const QString &sql)
    {
        QSqlQuery q(fixture->database().connection());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }
    // A prepared statement with its values bound in order; a failure fails the test.
    static QSqlQuery adminQuery(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(fixture->database().connection());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return q;
    }
    static int adminCount(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q = adminQuery(sql, values);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The key of the row just inserted on the administrative connection.
    static int adminInsert(const QString &sql, const QVariantList &values = {})
    {
        return adminQuery(sql, values).lastInsertId().toInt();
    }
    // The first value a query gives; invalid when it fails or gives no row.
    static QVariant scalar(const QString &sql)
    {
        QSqlQuery q(fixture->database().connection());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    // A member of a church, added straight into the database.
    static void addMember(const QString &church, int number, const QString &kyogu,
                          const QString &guyuk = QStringLiteral("1구역"))
    {
        adminQuery("INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, GUYUK, STATE) VALUES (?, ?, ?, ?, ?, '교인')",
                   {church, number, QStringLiteral("시험%1").arg(number), kyogu, guyuk});
    }

    static inline ServiceFixture *fixture = nullptr;

private:
    static inline QMap<QString, QString> signedIn;
};

} // namespace orvela::service::testing
