// The data module's member reads from the service, which fill fields by name, and its counts.
#include "DataModule.h"

#include "LoginState.h"
#include "MemberColumns.h"

namespace orvela::membership
{

namespace
{

// The position of RECID in the member tags: from there on SearchPersonNumber.php rows may stop.
constexpr int firstLateMemberTag = 21;

// The list is taken by value, so the caller's tags stay whole. removeAll compares the exact text,
// case included, and a name that is not in the list changes nothing.
QStringList withoutTags(QStringList tags, const QStringList &left)
{
    for (const QString &tag : left)
        tags.removeAll(tag);
    return tags;
}

} // namespace

// Pairs a tag list with the current glbChurchCode as the cipherKey, so the church code must be set
// before a member read. The other settings keep their defaults until a caller changes them, as
// db_getPersonInfobyID does with optionalFrom.
common::NamedRead TDM::memberRead(const QStringList &tags) const
{
    common::NamedRead read;
    read.tags = tags;
    read.cipherKey = glbChurchCode;
    return read;
}

// The answer is held in m_xmlDoc, which other reads of the module use too, so one read has to
// finish before the next begins.
int TDM::readMembers(const QString &script, const common::ServiceQuery &query, ClientDataset &cds,
                     const common::NamedRead &read)
{
    m_xmlDoc.load(send(script, query));
    // Emptied ahead of the row check, so a search that finds nothing does not leave the previous
    // search's rows on view.
    common::emptyQuietly(cds);
    if (m_xmlDoc.rowCount() == 0)
        return 0;
    const int count = common::fillByName(m_xmlDoc, cds, read);
    m_xmlDoc.clear();
    return count;
}

// Touches the dataset only once the answer has rows. With an empty answer, or one without rows,
// the result is 0 and the earlier records stay, unlike in readMembers.
int TDM::db_getPersonInfobyID(const QString &id, ClientDataset &cds)
{
    const QString answer =
        send(QStringLiteral("SearchPersonNumber.php"), {{"churchcode", glbChurchCode}, {"personcode", id}});
    if (answer.isEmpty())
        return 0;
    m_xmlDoc.load(answer);
    if (m_xmlDoc.rowCount() == 0)
        return 0;
    common::emptyQuietly(cds);
    common::NamedRead read = memberRead(memberTags());
    // The position counts in the full memberTags list, so it fits only while that list is passed
    // unshortened.
    read.optionalFrom = firstLateMemberTag;
    const int count = common::fillByName(m_xmlDoc, cds, read);
    m_xmlDoc.clear();
    return count;
}

// An empty answer returns 0 at once and leaves the dataset as it was; an answer that loads without
// rows empties it.
int TDM::db_getPersonInfobyName(const QString &name, int gbcode, ClientDataset &cds)
{
    const QString answer =
        send(QStringLiteral("SearchPersonName.php"),
             {{"churchcode", glbChurchCode}, {"personname", name}, {"gbcode", QString::number(gbcode)}});
    if (answer.isEmpty())
        return 0;
    m_xmlDoc.load(answer);
    common::emptyQuietly(cds);
    int count = 0;
    if (m_xmlDoc.rowCount() > 0) {
        // Taking RECID out moves the tags behind it up, so firstLateMemberTag would not fit this
        // list and is not set here.
        count = common::fillByName(m_xmlDoc, cds,
                                   memberRead(withoutTags(memberTags(), {"RECID", "SUPPORT_PART", "APPOINTDAY"})));
        m_xmlDoc.clear();
    }
    cds.first();
    return count;
}

int TDM::db_getPersonInfobyDate(int gbcode, const QString &keyword1, const QString &keyword2, ClientDataset &cds)
{
    const int count = readMembers(QStringLiteral("SearchPersonDate.php"),
                                  {{"churchcode", glbChurchCode},
                                   {"keyword1", keyword1},
                                   {"keyword2", keyword2},
                                   {"gbcode", QString::number(gbcode)}},
                                  cds, memberRead(memberTagsAsColumns()));
    cds.first();
    return count;
}

// Uses the same script as db_getPersonInfobyDate but with four keywords, month before day: a range
// from 3/1 to 4/15 goes out as 3, 1, 4, 15.
int TDM::db_getPersonBirth(int gbcode, const QString &month1, const QString &day1, const QString &month2,
                           const QString &day2, ClientDataset &cds, bool init)
{
    m_xmlDoc.load(send(QStringLiteral("SearchPersonDate.php"), {{"gbcode", QString::number(gbcode)},
                                                                {"keyword1", month1},
                                                                {"keyword2", day1},
                                                                {"keyword3", month2},
                                                                {"keyword4", day2},
                                                                {"churchcode", glbChurchCode}}));
    // A second range is added to the first when the caller does not ask for a fresh start.
    if (init)
        common::emptyQuietly(cds);
    // Without new rows the result is what the dataset holds now, so a second range that finds
    // nothing still reports the first one's records.
    if (m_xmlDoc.rowCount() == 0)
        return cds.recordCount();
    const int count = common::fillByName(m_xmlDoc, cds, memberRead(memberTagsAsColumns()));
    m_xmlDoc.clear();
    return count;
}

int TDM::db_getPersonbyGroup(const QString &groupCode, ClientDataset &cds)
{
    return readMembers(QStringLiteral("SearchPersonGroup.php"),
                       {{"groupcode", groupCode}, {"churchcode", glbChurchCode}}, cds, memberRead(memberTags()));
}

// The category goes out as gbcode, and the read has its own shorter tag list, which includes the
// leaving and death columns.
int TDM::db_getPersonDelete(const QString &category, ClientDataset &cds)
{
    return readMembers(QStringLiteral("SearchPersonDel.php"), {{"gbcode", category}, {"churchcode", glbChurchCode}},
                       cds,
                       memberRead({"name", "kyogu", "guyuk", "home_tel", "hand_phone", "registday", "birthday",
                                   "singub", "jikbun", "per_num", "state", "out_date", "out_reason", "death_date"}));
}

// Reads CCNT from the last row of the answer; an answer without rows counts as 0.
int TDM::readCount(const QString &script, int gbcode)
{
    m_xmlDoc.load(send(script, {{"churchcode", glbChurchCode}, {"gbcode", QString::number(gbcode)}}));
    const int rows = m_xmlDoc.rowCount();
    if (rows == 0)
        return 0;
    const int count = m_xmlDoc.requiredNumber(rows - 1, QStringLiteral("CCNT"));
    m_xmlDoc.clear();
    return count;
}

int TDM::db_getCountPerson(int gbcode)
{
    return readCount(QStringLiteral("SearchCountPerson.php"), gbcode);
}

int TDM::db_getCountFamily(int gbcode)
{
    return readCount(QStringLiteral("SearchCountFamily.php"), gbcode);
}

} // namespace orvela::membership
