// The data module's making, its connection and service, the dataset copy and the value encodings.
#include "DataModule.h"

#include "Database.h"
#include "DatabaseErrors.h"
#include "DatasetError.h"
#include "HttpTransport.h"
#include "MemberColumns.h"
#include "ServiceSession.h"
#include "TextEncodings.h"
#include "WholeAddressEncoding.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace orvela::membership
{

TDM *DM = nullptr;

TDM::TDM(QObject *parent) : QObject(parent)
{
    cdPerson = &m_personResults;
    cdSMS = &m_smsRecipients;
    DataModuleCreate();
}

TDM::~TDM()
{
    if (!m_connectionName.isEmpty()) {
        // The handle must be gone before the connection is removed.
        {
            QSqlDatabase::database(m_connectionName, false).close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void TDM::resetSmsRecipients()
{
    m_smsRecipients.emptyDataSet();
    cdSMS = &m_smsRecipients;
}

void TDM::DataModuleCreate()
{
    const auto define = [](ClientDataset &dataset, const QList<DatasetField> &fields) {
        try {
            dataset.setFields(fields);
        } catch (const DatasetError &) {
            // One dataset that cannot be defined must not keep the others from being defined.
        }
    };
    for (ClientDataset *dataset : {cdPerson, &cdPersonAll, &cdGroupPerson, &cdRecordPerson, &cdTmpPerson, &cdFamily})
        define(*dataset, memberDatasetLayout());
    define(cdTmpDel, removedMemberDatasetLayout());
    define(cdCodelist, codeListDatasetLayout());
}

void TDM::openConnection(const DatabaseSettings &settings)
{
    static QAtomicInt counter;
    if (m_connectionName.isEmpty())
        m_connectionName = QStringLiteral("FDConnection1-%1").arg(counter.fetchAndAddRelaxed(1));
    openDatabase(settings, m_connectionName);
    m_databaseSettings = settings;
}

void TDM::execDirect(QSqlQuery &query)
{
    if (query.exec())
        return;
    QSqlDatabase db = FDConnection1();
    // Closed: an earlier attempt to make the connection again failed while the server was down.
    if (db.isOpen() && !connectionLost(query.lastError()))
        throw EOleException(query.lastError().text(), EOleException::COMMAND_FAILED_CODE);
    try {
        reopenDatabase(db);
    } catch (const DatabaseError &error) {
        throw EOleException(error.text(), EOleException::COMMAND_FAILED_CODE);
    }
    emit connectionRestored();
    // A statement that never reached the server (it was prepared while the connection was
    // closed) cannot be run again here; the connection is back for the next read.
    if (query.lastQuery().isEmpty())
        throw EOleException(query.lastError().text(), EOleException::E_FAIL_CODE);
    // The statement prepared on the dropped connection is gone with it: prepare it anew.
    QSqlQuery again(db);
    again.prepare(query.lastQuery());
    for (const QVariant &value : query.boundValues())
        again.addBindValue(value);
    if (!again.exec())
        throw EOleException(again.lastError().text(), EOleException::COMMAND_FAILED_CODE);
    query = std::move(again);
}

QSqlDatabase TDM::readConnection()
{
    QSqlDatabase db = FDConnection1();
    // Left closed by a reconnect that failed while the server was down: try again first, so the
    // statement is prepared on a live connection.
    if (!db.isOpen() && !m_databaseSettings.user.isEmpty()) {
        try {
            reopenDatabase(db);
            emit connectionRestored();
        } catch (const DatabaseError &) {
            // The statement fails and says so.
        }
    }
    return db;
}

QSqlDatabase TDM::FDConnection1() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TDM::setServiceAddress(const common::ServiceAddress &address)
{
    m_service = address;
    common::TransportOptions options = common::defaultTransportOptions();
    options.caCertificates = address.caCertificates;
    common::setDefaultTransportOptions(options);
    m_transport = std::make_unique<common::HttpTransport>(options);
    common::ServiceSession::setServiceBase(address.serviceBase);
}

void TDM::serveApart(const common::ServiceAddress &service, bool transported)
{
    // The options setServiceAddress made the defaults of every transport.
    m_service = service;
    if (transported)
        m_transport = std::make_unique<common::HttpTransport>(common::defaultTransportOptions());
}

DatasetReadApart TDM::readIntoApart(const ClientDataset &layout, std::function<int(TDM &, ClientDataset &)> read) const
{
    DatasetReadApart apart;
    apart.m_rows = std::make_unique<ClientDataset>();
    apart.m_rows->setFields(layout.fields());
    apart.m_read = readApart([rows = apart.m_rows.get(), read = std::move(read)](TDM &dm) { return read(dm, *rows); });
    return apart;
}

int DatasetReadApart::deliverTo(ClientDataset &target)
{
    if (!m_read.valid())
        return target.recordCount();
    m_read.get();
    ControlsDisabled quiet(target);
    target.shareRecordsOf(*m_rows);
    target.first();
    return target.recordCount();
}

bool DatasetReadApart::answered() const
{
    return !m_read.valid() || m_read.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int TDM::db_convert(QSqlQuery &source, ClientDataset &target)
{
    if (!source.isActive())
        throw DatabaseError(source.lastError().text());
    ControlsDisabled quiet(target);
    return target.copyFrom(source);
}

int TDM::db_convert(const ClientDataset &source, ClientDataset &target)
{
    // The records are shared, not copied value by value: a copy of the all-members cache costs a
    // pointer per member, and a change made to the copy stays in the copy.
    ControlsDisabled quietTarget(target);
    target.shareRecordsOf(source);
    target.first();
    return target.recordCount();
}

QString TDM::db_getURLencoding(const QString &text) const
{
    return toUrlForm(text);
}

QString TDM::db_getURLdecoding(const QString &text) const
{
    return fromUrlForm(text);
}

QByteArray TDM::scriptAddress(const QString &script, const common::ServiceQuery &query) const
{
    QByteArray address = common::encodeWholeAddress(m_service.scriptAddress(script));
    if (!query.isEmpty())
        address += '?' + query.toEncoded();
    return address;
}

QString TDM::send(const QString &script, const common::ServiceQuery &query)
{
    if (!m_transport)
        return {};
    const QByteArray address = scriptAddress(script, query);
    // The service's HTTP layer refuses request lines over 8 KB (a member save with a long Korean
    // memo); the same encoded query goes as a form body instead, which it takes up to 16 KB.
    if (address.size() <= kLongestRequestLine)
        return m_transport->getEncoded(address);
    const QByteArray body = query.toEncoded();
    return QString::fromUtf8(m_transport->postForm(address.left(address.size() - body.size() - 1), body,
                                                   "application/x-www-form-urlencoded; charset=UTF-8"));
}

} // namespace orvela::membership
