/*
 * Draws 32 random bytes, hands them as 64 hex digits to the database routine together with the
 * church, and turns a failed call into a log line and false.
 */
#include "ChurchAccounts.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace orvela::service
{

bool makeChurchDatabaseAccount(QSqlDatabase db, const QString &church)
{
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(secret.data()), secret.size() / 4);
    QSqlQuery call(db);
    call.prepare(QStringLiteral("CALL make_church_account(?, ?)"));
    call.addBindValue(church);
    call.addBindValue(QString::fromLatin1(secret.toHex()));
    if (!call.exec()) {
        qWarning().noquote() << "the database account of church" << church
                             << "could not be made:" << call.lastError().text();
        return false;
    }
    // Reads past whatever rows the call returns, so none stay pending.
    while (call.next()) {
    }
    return true;
}

} // namespace orvela::service
