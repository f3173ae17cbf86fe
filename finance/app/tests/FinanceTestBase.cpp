/*
 * Sets up the surroundings for the finance tests: one database and web service per suite, and a
 * new data module, settings folder, dialog recorder and login state per test. A test usually signs
 * in through signedInWindow, which drives the real login dialog, and then checks the outcome with
 * the admin queries, which use the fixture's own connection instead of the program's. Nothing here
 * resets the database between tests, so rows written by one are still there for the next.
 */
#include "FinanceTestBase.h"

#include "FinanceState.h"
#include "IniSettings.h"
#include "PasswordHash.h"
#include "ServiceSession.h"
#include "TPasswordDlg.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlRecord>
#include <QSslCertificate>
#include <QTimer>

namespace orvela::finance::testing
{

orvela::service::testing::ServiceFixture *FinanceTestBase::fixture = nullptr;

void FinanceTestBase::SetUpTestSuite()
{
    // Password hashing is slow by design, so its cost is lowered before the suite creates or
    // checks an account.
    setPasswordHashCost(PasswordHashCost::minimum());
    fixture = new orvela::service::testing::ServiceFixture(QStringLiteral("finance"));
}

void FinanceTestBase::TearDownTestSuite()
{
    delete fixture;
    fixture = nullptr;
}

void FinanceTestBase::SetUp()
{
    ORVELA_REQUIRE_READY(*fixture);
    resetFinanceState();
    common::ServiceSession::clear();
    scopedDialogs = std::make_unique<ScopedDialogs>(dialogs);
    documents = std::make_unique<QTemporaryDir>();
    setDocumentsFolder(documents->path());
    setProgramIniFileName(QString::fromLatin1(kFinanceIniFileName));
    dm = std::make_unique<TDM>();
    dm->openConnection(fixture->database().desktopSettings());
    // Only a raw pointer is handed over; dm keeps ownership and must outlive its use.
    setDM(dm.get());
}

void FinanceTestBase::TearDown()
{
    // The window was built on *dm, so it goes first. The dialog recorder stays until both are
    // gone, so that a message raised while they close is still caught.
    window.reset();
    dm.reset();
    scopedDialogs.reset();
    setDocumentsFolder(QString());
    common::ServiceSession::clear();
    resetFinanceState();
}

FinanceInstallation FinanceTestBase::installation() const
{
    FinanceInstallation out;
    out.database = fixture->database().desktopSettings();
    out.service = common::ServiceAddress::forHost(QStringLiteral("127.0.0.1:%1").arg(fixture->server().port()),
                                                  QSslCertificate::fromPath(fixture->certificateFile()));
    return out;
}

TCash_Input &FinanceTestBase::signedInWindow(const QString &user, const QString &password)
{
    // On a second call in one test the new window is built before the old one is destroyed.
    // Pointers obtained from child() for the old window are invalid afterwards.
    window = std::make_unique<TCash_Input>(*dm, installation());
    TPasswordDlg &login = window->loginDialog();
    login.findChild<QLineEdit *>(QStringLiteral("UserID"))->setText(user);
    login.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(password);
    login.OKBtnClick();
    EXPECT_EQ(login.result(), QDialog::Accepted) << dialogs.texts().join(" | ").toStdString();
    // The login dialog is never run modally here, so the step that follows a login is called by
    // hand.
    window->afterLogin();
    return *window;
}

void FinanceTestBase::addFinanceAccount(const QString &user, const QString &password, int level,
                                        const QString &storedAs)
{
    // A non-empty storedAs goes into the table as it is, which lets a test plant a value that is
    // not a hash.
    adminExec(QStringLiteral(
                  "INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel,"
                  " CodeCharged, CodeCharged2, CodeUserName) VALUES ('demo_7351', 1, '0', ?, ?, ?, '재정추가', '', ?)"),
              {user, storedAs.isEmpty() ? hashPassword(password) : storedAs, level, user});
}

QVariant FinanceTestBase::adminValue(const QString &sql, const QVariantList &values)
{
    const QList<QVariantList> rows = adminRows(sql, values);
    // No row gives an invalid QVariant, which toInt() turns into 0.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

QList<QVariantList> FinanceTestBase::adminRows(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(fixture->database().connection());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        rows.append(row);
    }
    return rows;
}

void FinanceTestBase::adminExec(const QString &sql, const QVariantList &values)
{
    fixture->database().exec(sql, values);
}

void acceptNextModalDialog(bool accept)
{
    // The dialog opens after whatever the search does first (a web request waits in its own
    // event loop), so the answer waits for the dialog rather than for a set time.
    auto *timer = new QTimer(qApp);
    // Call this before the code that opens the dialog, since a modal dialog blocks its caller. The
    // timer ends only after closing one, so use it only where a dialog is sure to come.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, accept] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
            timer->deleteLater();
        }
    });
    timer->start(10);
}

} // namespace orvela::finance::testing
