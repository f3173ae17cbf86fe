#pragma once

#include "ClientDataset.h"
#include "InstallationSettings.h"
#include "MemberNameIndex.h"
#include "RowDocument.h"
#include "RowReader.h"
#include "ServiceAddress.h"
#include "ServiceQuery.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>

class QSqlQuery;

namespace orvela::common
{
class HttpTransport;
}

namespace orvela::membership
{

// What narrows the yearly attendance export; an empty value narrows nothing.
struct AttendYearConditions {
    QString service;
    QString perNum;
    QString jikbun;
    QString kyogu;
    QString guyuk;
    QString partCode;
};

// Members' rows read apart from the window's thread, with their names indexed there too.
struct IndexedMemberRows {
    QueryRows read;
    MemberNameIndex names;
};

// A web read into a dataset of its own, run apart from the window's thread (TDM::readIntoApart);
// the window's dataset takes its records once it has answered.
class DatasetReadApart
{
public:
    DatasetReadApart() = default;
    DatasetReadApart(DatasetReadApart &&) = default;
    DatasetReadApart &operator=(DatasetReadApart &&) = default;
    // Waits for the read. When it answered, `target` takes its records (shared, not copied) and
    // their count is returned; when it failed, `target` is left as it was and what the read threw
    // is thrown here, as the read on this thread would have thrown it.
    int deliverTo(ClientDataset &target);
    // True once the read has answered or failed (deliverTo will not wait), or when none was started.
    bool answered() const;

private:
    friend class TDM;
    // Made and destroyed on the window's thread, filled on the read's own while no one else sees it.
    std::unique_ptr<ClientDataset> m_rows;
    // Declared after the rows: its destruction waits for the read, which writes into them.
    std::future<int> m_read;
};

// The membership client's data module: the database connection, the datasets the screens bind
// to, the all-members cache, the direct SQL reads and the web-service reads and writes.
//
// Used on the user-interface thread only, except db_getPernum, whose read is self-contained, and the
// modules readApart makes, each on its own thread.
// Every read restricts itself to glbChurchCode. Reads return the records they loaded; a web read
// whose answer cannot be loaded throws RowDocumentError, a direct read whose statement fails throws
// EOleException, a DatabaseError (the screens ignore both); a dropped connection is made again on
// the spot (connectionRestored). Writes return the service's answer text.
class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // --- connection and service -------------------------------------------------------------
    // Opens FDConnection1, a connection of this module's own. Throws DatabaseError.
    void openConnection(const DatabaseSettings &settings);
    QSqlDatabase FDConnection1() const;
    // Where the scripts are; also the one origin the session token is sent to.
    void setServiceAddress(const common::ServiceAddress &address);
    const common::ServiceAddress &serviceAddress() const { return m_service; }
    // The shared answer document of the web reads (kept after a read that failed, for a look).
    const common::RowDocument &xmlDocument() const { return m_xmlDoc; }

    // --- datasets ---------------------------------------------------------------------------
    // Member search results; the main window re-points it at cdPersonAll for the rest of the run.
    // Screens read the all-members cache (QueryAll) and never write into it: their results are
    // datasets of their own, small ones, whose records share the cache's values.
    ClientDataset *cdPerson = nullptr;
    // Recipients handed to the text-message form; its openers point it at a dataset of theirs.
    ClientDataset *cdSMS = nullptr;
    // Once the form has taken the recipients: cdSMS points at the module's own empty dataset again,
    // so it never outlives the opener's dataset.
    void resetSmsRecipients();
    ClientDataset cdFamily;
    ClientDataset cdTmpPerson;
    ClientDataset cdTmp;
    // The main window's view of the all-members cache: the same records, shared (a pointer per
    // member), with a filter of its own.
    ClientDataset cdPersonAll;
    // The members of the group chosen in the tree. Kept apart from cdPersonAll and the member
    // search's results: a group read into either would be narrowed by the filter of the last search
    // and would replace the members the quick search looks through.
    ClientDataset cdGroupPerson;
    ClientDataset cdCodelist;
    ClientDataset cdRecordPerson;
    ClientDataset cdTmpDel;
    // The all-members cache the main window's member grid shows.
    ClientDataset QueryAll;

    // Gives every dataset its layout; an error in one leaves the others defined.
    void DataModuleCreate();

    // Replaces Target's structure and records by Source's; returns the records copied.
    static int db_convert(QSqlQuery &source, ClientDataset &target);
    static int db_convert(const ClientDataset &source, ClientDataset &target);

    // --- direct reads -----------------------------------------------------------------------
    int db_mysql_getPersonInfobyID(const QString &id, ClientDataset &cds);
    // From the all-members cache when it holds records and the members asked for, else from the
    // database. With gbcode 1 only active members ("교인"), with 0 removed ones too. The name is
    // matched literally as the start of the name.
    int db_mysql_getPersonInfobyName(const QString &name, int gbcode, ClientDataset &cds);
    int db_mysql_getPersonRefresh(int gbcode, ClientDataset &cds);
    // Every member (gbcode 0, removed ones too) or the active ones (1), straight from the database
    // into the caller's dataset: the all-members cache is neither read nor changed.
    int db_mysql_getPersonList(int gbcode, ClientDataset &cds);
    int db_mysql_getPersonInfoAll(int gbcode, ClientDataset &cds);
    // Starts reading the church's members (as db_mysql_getPersonInfoAll does) on a connection and
    // thread of their own, so the start-up's other reads go on meanwhile; the next all-members read
    // of the same members takes these rows instead of reading again. When this read fails, that
    // read goes to the database itself, with its own error handling.
    void prefetchAllMembers(int gbcode);
    // True while a prefetch started is still reading.
    bool prefetchingMembers() const;
    int db_mysql_getPersonInfobyField(int gbcode, const QString &keyword, ClientDataset &cds);
    int db_mysql_getPersonbyGroup(const QString &groupCode, ClientDataset &cds);
    int db_mysql_getPersonRecordbyID(const QString &code, ClientDataset &cds);
    int db_mysql_getSimbanglistbyID(const QString &familycode, ClientDataset &cds);
    // Attendance rows (per_name, Prayname, attendday, and the member's kyogu and guyuk) of the
    // period, newest day first; only the member's rows when perNum is given.
    int db_mysql_getAttendSearch(const QDate &from, const QDate &to, std::optional<int> perNum, ClientDataset &cds);
    // Rows per day and service (attendDay, PrayName, COLUMN3) of the period.
    int db_mysql_getAttendDayCounts(const QDate &from, const QDate &to, ClientDataset &cds);
    // The year's attendance per member and month (APer_num, APer_name, AMonth, ACount, and the
    // member's kyogu and guyuk) of members still on the church's roll, by name; the service and the
    // member conditions are optional.
    int db_mysql_getAttendYear(int year, const AttendYearConditions &conditions, ClientDataset &cds);

    // --- reads apart from the window's thread ---------------------------------------------
    // Runs `read` on a thread of its own with a data module made there for it alone: the same
    // service and session, its own transport and answer document, no database connection. The
    // reads see glbChurchCode, which stays as it is from the login on. The future holds what
    // `read` returned, or what it threw.
    template <typename Read> auto readApart(Read read) const -> std::future<std::invoke_result_t<Read &, TDM &>>
    {
        return std::async(std::launch::async,
                          [service = m_service, transported = bool(m_transport), read = std::move(read)]() mutable {
                              TDM apart;
                              apart.serveApart(service, transported);
                              return read(apart);
                          });
    }
    // `read` run apart (readApart) into a dataset of `layout`'s fields, for the window's dataset.
    DatasetReadApart readIntoApart(const ClientDataset &layout, std::function<int(TDM &, ClientDataset &)> read) const;

    // The quick search over the main window's view: cdPersonAll narrowed to the names beginning
    // with the text (literally, without regard to case), found through the folded-name index.
    void filterAllMembersByName(const QString &name);

    // --- login state ------------------------------------------------------------------------
    // 1 when the service accepted the login (the login state then holds its answer), else 0.
    int db_checkLoginID(const QString &loginId, const QString &loginPwd);
    int db_getCodeList();

    // --- web reads --------------------------------------------------------------------------
    int db_getCodeList2(int codeid, ClientDataset &cds);
    int db_getGroupList(ClientDataset &cds);
    int db_getPersonInfobyID(const QString &id, ClientDataset &cds);
    int db_getPersonInfobyName(const QString &name, int gbcode, ClientDataset &cds);
    int db_getPersonInfobyDate(int gbcode, const QString &keyword1, const QString &keyword2, ClientDataset &cds);
    int db_getPersonBirth(int gbcode, const QString &month1, const QString &day1, const QString &month2,
                          const QString &day2, ClientDataset &cds, bool init);
    int db_getPersonbyGroup(const QString &groupCode, ClientDataset &cds);
    // The removed members of one category ("사망", "이사", …); an empty category lists every one.
    int db_getPersonDelete(const QString &category, ClientDataset &cds);
    int db_getCountPerson(int gbcode);
    int db_getCountFamily(int gbcode);
    // Safe on a worker thread: its own transport, answer document and the caller's own dataset.
    int db_getPernum(ClientDataset &cds) const;
    int db_getRecordJikbunbyID(const QString &code, ClientDataset &cds);
    int db_getRecordPartbyID(const QString &code, ClientDataset &cds);
    int db_getRecordSupportbyID(const QString &code, ClientDataset &cds);
    int db_getRecordDatesbyID(const QString &code, ClientDataset &cds);
    int db_getRecordTrainningbyID(const QString &code, ClientDataset &cds);
    int db_GetSupportbyID(const QString &code, ClientDataset &cds);
    int db_getPersonMemobyID(const QString &code, ClientDataset &cds);
    // An empty service name reads every service of the day.
    int db_getAttendList(const QString &prayName, const QString &attendDate, ClientDataset &cds);
    int db_getAttendStat(const QString &attendDate, ClientDataset &cds);
    int db_getStatisticsAttend1(const QString &year, ClientDataset &cds);
    int db_getStatisticsAttend2(const QString &year, ClientDataset &cds);
    int db_getStatisticsKyogu(const QString &year, ClientDataset &cds);
    int db_getStatisticsSimbang(const QString &year, ClientDataset &cds);
    int db_getStatisticsRegist1(const QString &year, ClientDataset &cds);
    int db_getStatisticsRegist2(const QString &year, ClientDataset &cds);
    int db_getStatisticsRegist3(const QString &year, ClientDataset &cds);
    int db_getZipcodebyCode(const QString &keyword, ClientDataset &cds);
    int db_getZipcodebyCity(const QString &keyword, ClientDataset &cds);
    int db_getZipcodebyCounty(const QString &keyword, ClientDataset &cds);
    // The newest rows of the church's activity log, newest first, at most `limit` of them.
    int db_getLogList(int limit, ClientDataset &cds);

    // --- writes: each returns the service's answer text -------------------------------------
    QString db_ExecuteTable(const QString &apiname, const common::ServiceQuery &query);
    QString db_insertLog(const QString &logdate, const QString &loguser, const QString &logwork,
                         const QString &logdetail);
    QString db_updateFaceImage(const QString &perno, const QString &imageurl);
    QString db_insertCodelist(const common::ServiceQuery &query);
    QString db_updateCodelist(const common::ServiceQuery &query);
    QString db_deleteCodelist(const common::ServiceQuery &query);
    // An empty JikbunDay becomes the current date and time.
    QString db_insertPersonRecord(const QString &personNo, const QString &recSection, const QString &termRecord,
                                  const QString &jikbunChurch, const QString &term, const QString &ext,
                                  const QString &jikbunDay);
    QString db_updatePersonRecord(const QString &recNo, const QString &personNo, const QString &recSection,
                                  const QString &termRecord, const QString &jikbunChurch, const QString &term,
                                  const QString &ext, const QString &jikbunDay);
    QString db_deletePersonRecord(const QString &recNo);
    QString db_deletePersonRecord2(const QString &perNum, const QString &termRecord);
    QString db_insertSimbang(const QString &sbDate, const QString &sbPastor, const QString &sbCode,
                             const QString &sbName, const QString &sbGyogu, const QString &sbGuyuk,
                             const QString &sbSubject, const QString &sbMemo);
    QString db_updateSimbang(const QString &selectcode, const QString &sbDate, const QString &sbPastor,
                             const QString &sbSubject, const QString &sbMemo);
    QString db_deleteSimbang(const QString &selectcode);

    // --- value encodings --------------------------------------------------------------------
    QString db_getURLencoding(const QString &text) const;
    QString db_getURLdecoding(const QString &text) const;

signals:
    // The connection had dropped (the server restarted, the network failed) and was made again;
    // the read that found it so was run again and answered. The user is told once it is over.
    void connectionRestored();

private:
    // A module made for reads apart: the origin's service, and a transport of this thread's own
    // when the origin has one.
    void serveApart(const common::ServiceAddress &service, bool transported);
    // Runs a prepared direct statement. When the server dropped the connection, opens it again and
    // runs the statement once more (a read, so running it twice cannot change anything). Throws
    // EOleException: the command failed, or the connection could not be made again.
    void execDirect(QSqlQuery &query);
    // FDConnection1 for a direct read, opened again first when a failed reconnect left it closed.
    QSqlDatabase readConnection();
    // Encoded address of a script request: the service base, the script, "?" and the query.
    // Longer addresses are sent as a form post (the service's request-line limit is 8 KB).
    static constexpr qsizetype kLongestRequestLine = 8000;
    QByteArray scriptAddress(const QString &script, const common::ServiceQuery &query) const;
    QString send(const QString &script, const common::ServiceQuery &query);
    // The generic read: answer loaded, dataset emptied, rows filled by position, document cleared.
    int readByPosition(const QString &script, const common::ServiceQuery &query, ClientDataset &cds,
                       const QList<common::TagColumn> &columns, bool emptyBeforeLoading = false);
    int readMembers(const QString &script, const common::ServiceQuery &query, ClientDataset &cds,
                    const common::NamedRead &read);
    int readCount(const QString &script, int gbcode);
    int readStatistics(const QString &script, const QString &year, const QString &firstTag,
                       const QStringList &numberTags, ClientDataset &cds);
    common::NamedRead memberRead(const QStringList &tags) const;
    // Runs a member statement into QueryAll-free targets; throws DatabaseError when it fails.
    int runDirectRead(QSqlQuery &query, ClientDataset &cds);
    int reloadAllMembers(int gbcode, ClientDataset &cds);
    // The rows of a prefetch of these members, waited for; none when there was none or it failed.
    std::optional<IndexedMemberRows> prefetchedMembers(int gbcode);
    // The folded names of QueryAll, made again when its records changed.
    const MemberNameIndex &allMemberNames();
    void filterMirrorByName(const QString &name, bool activeOnly);

    MemberNameIndex m_allMemberNames;
    quint64 m_indexedVersion = ~quint64(0);
    // cdPersonAll's records version right after it last took QueryAll's records.
    quint64 m_mirroredVersion = ~quint64(0);
    // The gbcode QueryAll was last read with: with 1 it holds only active members, so a look-up
    // over all members cannot be answered from it.
    int m_cachedGbcode = 1;
    ClientDataset m_personResults;
    ClientDataset m_smsRecipients;
    common::ServiceAddress m_service;
    std::unique_ptr<common::HttpTransport> m_transport;
    common::RowDocument m_xmlDoc;
    QString m_connectionName;
    DatabaseSettings m_databaseSettings;
    struct MembersPrefetch {
        int gbcode = 0;
        QString church;
        std::future<std::optional<IndexedMemberRows>> rows;
    };
    std::optional<MembersPrefetch> m_membersPrefetch;
};

// The one data module of the running client, made by the program block after the main window.
extern TDM *DM;

} // namespace orvela::membership
