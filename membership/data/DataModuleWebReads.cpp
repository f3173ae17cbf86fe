// The data module's row reads that fill a caller's dataset by position.
#include "DataModule.h"

#include "LoginState.h"

#include <QDate>
#include <algorithm>

namespace orvela::membership
{

namespace
{

// Marks each tag with false, the flag for a column that is not read as a number. The order of the
// tags is kept, because a fill by position puts the first tag in the dataset's first field, the
// second in the second, and so on.
QList<common::TagColumn> textColumns(const QStringList &tags)
{
    QList<common::TagColumn> columns;
    for (const QString &tag : tags)
        columns.append({tag, false});
    return columns;
}

// Shared by the five db_getRecord reads. The order must match the fields of their datasets:
// swapping two names here would put the values in the wrong columns without any name to catch it.
const QStringList historyTags = {"RecNo",      "PersonNo", "RecSection", "Term",
                                 "TermRecord", "Ext",      "JikbunDay",  "JikbunChurch"};
const QStringList zipTags = {"zipcode", "city", "county", "state", "lon", "lat"};
const QStringList attendTags = {"RecID", "Per_num", "Per_name", "PrayName", "attendDay"};

// Gives 13 tags, Mon1 to Mon12 without a leading zero and then Total, in the order the dataset's
// number columns must have.
QStringList monthTags()
{
    QStringList tags;
    for (int month = 1; month <= 12; ++month)
        tags << QStringLiteral("Mon%1").arg(month);
    return tags << QStringLiteral("Total");
}

// The department answer's tags: its Total first, so a year the answer does not carry (a read
// stops at the first missing tag) cannot cost the total; then its year columns, 2001 to the year
// asked for, 2015 at least and this year at most, as the service answers them.
QStringList departmentTags(const QString &askedYear)
{
    QStringList tags{QStringLiteral("part_code"), QStringLiteral("Total")};
    // The lower bound is applied last, so it wins over the clock. With 2024 as the current year,
    // "2010" gives 2015, "2020" stays 2020 and "2030" gives 2024. Text that is not a number turns
    // into 0 and so gives 2015 as well.
    const int lastYear = std::max(2015, std::min(askedYear.toInt(), QDate::currentDate().year()));
    for (int year = 2001; year <= lastYear; ++year)
        tags << QStringLiteral("Y%1").arg(year);
    return tags;
}

} // namespace

// The common path of the reads by position: send, load, empty, fill, clear. The columns must stand
// in the order of the dataset's fields. The result is the count from the fill, or 0 with an
// emptied dataset when the answer has no rows.
int TDM::readByPosition(const QString &script, const common::ServiceQuery &query, ClientDataset &cds,
                        const QList<common::TagColumn> &columns, bool emptyBeforeLoading)
{
    const QString answer = send(script, query);
    // With the flag set, the old rows go as soon as the answer has arrived, before it is loaded;
    // otherwise they stay until loading is done.
    if (emptyBeforeLoading)
        common::emptyQuietly(cds);
    m_xmlDoc.load(answer);
    // Runs whether or not the flag was set, so the fill starts from an empty dataset in both
    // cases.
    common::emptyQuietly(cds);
    if (m_xmlDoc.rowCount() == 0)
        return 0;
    const int count = common::fillByPosition(m_xmlDoc, cds, columns);
    m_xmlDoc.clear();
    return count;
}

// Builds one text column followed by number columns, in the order given. With monthTags that makes
// 14 columns: the label, twelve months and the total. With only Total it makes two.
int TDM::readStatistics(const QString &script, const QString &year, const QString &firstTag,
                        const QStringList &numberTags, ClientDataset &cds)
{
    QList<common::TagColumn> columns{{firstTag, false}};
    for (const QString &tag : numberTags)
        columns.append({tag, true});
    return readByPosition(script, {{"year", year}, {"churchcode", glbChurchCode}}, cds, columns);
}

// Asks for the emptying before loading, as db_getGroupList and db_getLogList do.
int TDM::db_getCodeList2(int codeid, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("getCodeList2.php"),
                          {{"churchcode", glbChurchCode}, {"codeid", QString::number(codeid)}}, cds,
                          textColumns({"REC_ID", "CodeParent", "CodeFValue", "CodeSValue", "CodeLevel", "CodeCharged",
                                       "CodeCharged2", "CodeUserName"}),
                          true);
}

int TDM::db_getGroupList(ClientDataset &cds)
{
    return readByPosition(QStringLiteral("getGroupList.php"), {{"churchcode", glbChurchCode}}, cds,
                          textColumns({"REC_ID", "CodeFValue", "CodeParent"}), true);
}

// This and the next four reads differ only in the script they call; they send the same query and
// fill the same eight history columns.
int TDM::db_getRecordJikbunbyID(const QString &code, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchJikbunInfo.php"), {{"personcode", code}, {"churchcode", glbChurchCode}},
                          cds, textColumns(historyTags));
}

int TDM::db_getRecordPartbyID(const QString &code, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchPart.php"), {{"personcode", code}, {"churchcode", glbChurchCode}}, cds,
                          textColumns(historyTags));
}

int TDM::db_getRecordSupportbyID(const QString &code, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchSupport.php"), {{"personcode", code}, {"churchcode", glbChurchCode}},
                          cds, textColumns(historyTags));
}

int TDM::db_getRecordDatesbyID(const QString &code, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchSpDate.php"), {{"personcode", code}, {"churchcode", glbChurchCode}},
                          cds, textColumns(historyTags));
}

int TDM::db_getRecordTrainningbyID(const QString &code, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchEdu.php"), {{"personcode", code}, {"churchcode", glbChurchCode}}, cds,
                          textColumns(historyTags));
}

// The member is sent as "code" here, not as "personcode" as in the history reads, so the queries
// cannot be exchanged.
int TDM::db_GetSupportbyID(const QString &code, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchService.php"), {{"code", code}, {"churchcode", glbChurchCode}}, cds,
                          textColumns({"StartDay", "support_part"}));
}

int TDM::db_getPersonMemobyID(const QString &code, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchPersonMemo.php"), {{"code", code}, {"churchcode", glbChurchCode}}, cds,
                          textColumns({"recid", "recorddate", "etc", "completed"}));
}

// An empty prayName selects the script for all names, and the name is then left out of the query
// altogether. Both scripts fill the same five columns, so the caller's dataset fits either way.
int TDM::db_getAttendList(const QString &prayName, const QString &attendDate, ClientDataset &cds)
{
    if (prayName.isEmpty())
        return readByPosition(QStringLiteral("SearchAttendListAll.php"),
                              {{"keyword1", attendDate}, {"keyword2", attendDate}, {"churchcode", glbChurchCode}}, cds,
                              textColumns(attendTags));
    // The one date goes out as both keyword1 and keyword2: for 2024-03-03 both carry 2024-03-03.
    return readByPosition(
        QStringLiteral("SearchAttendList.php"),
        {{"prayname", prayName}, {"keyword1", attendDate}, {"keyword2", attendDate}, {"churchcode", glbChurchCode}},
        cds, textColumns(attendTags));
}

// Only the third column, COLUMN3, is read as a number; the day and the name stay text.
int TDM::db_getAttendStat(const QString &attendDate, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("statisticsAttend3.php"),
                          {{"attendday", attendDate}, {"churchcode", glbChurchCode}}, cds,
                          {{"attendDay", false}, {"PrayName", false}, {"COLUMN3", true}});
}

// The four monthly statistics share monthTags and differ in the script and the label tag, here
// prayname. Their datasets need the label field first.
int TDM::db_getStatisticsAttend1(const QString &year, ClientDataset &cds)
{
    return readStatistics(QStringLiteral("statisticsAttend1.php"), year, QStringLiteral("prayname"), monthTags(), cds);
}

int TDM::db_getStatisticsAttend2(const QString &year, ClientDataset &cds)
{
    return readStatistics(QStringLiteral("statisticsAttend2.php"), year, QStringLiteral("kyogu"), monthTags(), cds);
}

int TDM::db_getStatisticsKyogu(const QString &year, ClientDataset &cds)
{
    return readStatistics(QStringLiteral("statisticsKyogu.php"), year, QStringLiteral("kyogu"), monthTags(), cds);
}

int TDM::db_getStatisticsSimbang(const QString &year, ClientDataset &cds)
{
    return readStatistics(QStringLiteral("statisticsSimbang.php"), year, QStringLiteral("sb_gyogu"), monthTags(), cds);
}

// One text column, period, and one number, Total; db_getStatisticsRegist2 fills the same two from
// another script.
int TDM::db_getStatisticsRegist1(const QString &year, ClientDataset &cds)
{
    return readStatistics(QStringLiteral("statisticsRegist1.php"), year, QStringLiteral("period"), {"Total"}, cds);
}

int TDM::db_getStatisticsRegist2(const QString &year, ClientDataset &cds)
{
    return readStatistics(QStringLiteral("statisticsRegist2.php"), year, QStringLiteral("period"), {"Total"}, cds);
}

int TDM::db_getStatisticsRegist3(const QString &year, ClientDataset &cds)
{
    // The window's dataset has more year columns than the answer carries: filled by name, so the
    // answer's Total lands in Total rather than in the first year column after the answer's last.
    m_xmlDoc.load(send(QStringLiteral("statisticsRegist3.php"), {{"year", year}, {"churchcode", glbChurchCode}}));
    // Done before the row check, so a year without an answer shows no departments from the year
    // before.
    common::emptyQuietly(cds);
    if (m_xmlDoc.rowCount() == 0)
        return 0;
    const int count = common::fillByName(m_xmlDoc, cds, common::NamedRead{departmentTags(year), 1});
    m_xmlDoc.clear();
    return count;
}

// The three postal code searches send only their keyword, without the church code, and fill the
// same six columns.
int TDM::db_getZipcodebyCode(const QString &keyword, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchZipcodebyCode.php"), {{"zipcode", keyword}}, cds, textColumns(zipTags));
}

int TDM::db_getZipcodebyCity(const QString &keyword, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchZipcodebyCity.php"), {{"city", keyword}}, cds, textColumns(zipTags));
}

int TDM::db_getZipcodebyCounty(const QString &keyword, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("SearchZipcodebyCounty.php"), {{"county", keyword}}, cds,
                          textColumns(zipTags));
}

// The limit is sent as decimal text just as it is given; nothing here checks its range or cuts the
// rows that come back.
int TDM::db_getLogList(int limit, ClientDataset &cds)
{
    return readByPosition(QStringLiteral("LogList.php"),
                          {{"churchcode", glbChurchCode}, {"limit", QString::number(limit)}}, cds,
                          textColumns({"logdate", "LogUser", "LogWork", "LogDetail"}), true);
}

} // namespace orvela::membership
