// The data module's writes through the service. The answer text goes back to the caller.
#include "DataModule.h"

#include "LoginState.h"

#include <QDateTime>

namespace orvela::membership
{

namespace
{

// The current date and time as the program writes them; the time is left out at exactly midnight.
QString nowAsText()
{
    // The clock is read once, so the midnight test and the text come from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // The comparison includes milliseconds: half a second after midnight the time no longer equals
    // 0:00 and is written out as 00:00:00.
    if (now.time() == QTime(0, 0))
        return now.toString(QStringLiteral("yyyy-MM-dd"));
    return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

// Passes the script name and query on unchanged. Nothing is added, so a caller whose script needs
// the church code has to put it in the query.
QString TDM::db_ExecuteTable(const QString &apiname, const common::ServiceQuery &query)
{
    return send(apiname, query);
}

// The date is sent as the caller gives it; an empty logdate is not replaced by the current time,
// as the person records do with their day.
QString TDM::db_insertLog(const QString &logdate, const QString &loguser, const QString &logwork,
                          const QString &logdetail)
{
    return send(QStringLiteral("LogInsert.php"), {{"churchcode", glbChurchCode},
                                                  {"logdate", logdate},
                                                  {"loguser", loguser},
                                                  {"logwork", logwork},
                                                  {"logdetail", logdetail}});
}

// Sends only the text of the image's address, not the picture itself, so the image must already be
// stored where imageurl points.
QString TDM::db_updateFaceImage(const QString &perno, const QString &imageurl)
{
    return send(QStringLiteral("PersonFaceUpdate.php"),
                {{"churchcode", glbChurchCode}, {"personcode", perno}, {"imagepath", imageurl}});
}

// The three code-list writes take a finished query from the caller; the church code, if wanted,
// has to be in it already, since only the script name is chosen here.
QString TDM::db_insertCodelist(const common::ServiceQuery &query)
{
    return send(QStringLiteral("CodelistInsert.php"), query);
}

QString TDM::db_updateCodelist(const common::ServiceQuery &query)
{
    return send(QStringLiteral("CodelistUpdate.php"), query);
}

QString TDM::db_deleteCodelist(const common::ServiceQuery &query)
{
    return send(QStringLiteral("CodelistDelete.php"), query);
}

// Only the day has a fallback: an empty jikbunDay is sent as the current date and time, for
// example 2024-03-03 09:15:00. Other empty values go out empty.
QString TDM::db_insertPersonRecord(const QString &personNo, const QString &recSection, const QString &termRecord,
                                   const QString &jikbunChurch, const QString &term, const QString &ext,
                                   const QString &jikbunDay)
{
    return send(QStringLiteral("PersonRecordInsert.php"), {{"personno", personNo},
                                                           {"recsection", recSection},
                                                           {"termrecord", termRecord},
                                                           {"jikbunchurch", jikbunChurch},
                                                           {"term", term},
                                                           {"ext", ext},
                                                           {"jikbunday", jikbunDay.isEmpty() ? nowAsText() : jikbunDay},
                                                           {"churchcode", glbChurchCode}});
}

// Sends the whole record, with recNo naming the one to change, so the caller passes the unchanged
// values too. An empty jikbunDay does not mean "leave as it is": the current date and time is sent
// in its place, so a caller who wants to keep the old day must pass it.
QString TDM::db_updatePersonRecord(const QString &recNo, const QString &personNo, const QString &recSection,
                                   const QString &termRecord, const QString &jikbunChurch, const QString &term,
                                   const QString &ext, const QString &jikbunDay)
{
    return send(QStringLiteral("PersonRecordUpdate.php"), {{"recno", recNo},
                                                           {"personno", personNo},
                                                           {"recsection", recSection},
                                                           {"termrecord", termRecord},
                                                           {"jikbunchurch", jikbunChurch},
                                                           {"term", term},
                                                           {"ext", ext},
                                                           {"jikbunday", jikbunDay.isEmpty() ? nowAsText() : jikbunDay},
                                                           {"churchcode", glbChurchCode}});
}

// Names the record by its number, the RecNo that the history reads deliver.
QString TDM::db_deletePersonRecord(const QString &recNo)
{
    return send(QStringLiteral("PersonRecordDelete.php"), {{"recno", recNo}});
}

// Deletes without a record number: the member and the termRecord text name what is meant, and the
// section is fixed at "2". Records of another section need db_deletePersonRecord.
QString TDM::db_deletePersonRecord2(const QString &perNum, const QString &termRecord)
{
    return send(QStringLiteral("PersonRecordDelete2.php"),
                {{"pernum", perNum}, {"recsection", "2"}, {"termrecord", termRecord}, {"churchcode", glbChurchCode}});
}

// Values go out as given, an empty sbDate included; there is no fallback to the current date here.
QString TDM::db_insertSimbang(const QString &sbDate, const QString &sbPastor, const QString &sbCode,
                              const QString &sbName, const QString &sbGyogu, const QString &sbGuyuk,
                              const QString &sbSubject, const QString &sbMemo)
{
    return send(QStringLiteral("SimbangInsert.php"), {{"sbdate", sbDate},
                                                      {"sbpastor", sbPastor},
                                                      {"sbcode", sbCode},
                                                      {"sbname", sbName},
                                                      {"sbgyogu", sbGyogu},
                                                      {"sbguyuk", sbGuyuk},
                                                      {"sbsubject", sbSubject},
                                                      {"sbmemo", sbMemo},
                                                      {"churchcode", glbChurchCode}});
}

// Carries the date, pastor, subject and memo only. The member's code, name, gyogu and guyuk, which
// db_insertSimbang sends, are not part of this request, so an entry cannot be moved to another
// member through it.
QString TDM::db_updateSimbang(const QString &selectcode, const QString &sbDate, const QString &sbPastor,
                              const QString &sbSubject, const QString &sbMemo)
{
    return send(QStringLiteral("SimbangUpdate.php"), {{"selectcode", selectcode},
                                                      {"sbdate", sbDate},
                                                      {"sbpastor", sbPastor},
                                                      {"sbsubject", sbSubject},
                                                      {"sbmemo", sbMemo},
                                                      {"churchcode", glbChurchCode}});
}

// Uses the same selectcode as db_updateSimbang to name the entry. The result is the service's
// answer text, which the caller has to examine to learn how the request went.
QString TDM::db_deleteSimbang(const QString &selectcode)
{
    return send(QStringLiteral("SimbangDelete.php"), {{"selectcode", selectcode}});
}

} // namespace orvela::membership
