#include "UpdateRunFixture.h"

#include "ReleasePublisher.h"
#include "TUpdateForm.h"
#include "TargetProcess.h"
#include "UpdateList.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <csignal>

namespace orvela::update::testing
{

// UpdateFaultTest inherits this pointer and both suite hooks, so each suite creates its own
// service and leaves null behind.
service::testing::ServiceFixture *UpdateRunTest::service = nullptr;

void UpdateRunTest::SetUpTestSuite()
{
    service = new service::testing::ServiceFixture(QStringLiteral("update_run"));
}

void UpdateRunTest::TearDownTestSuite()
{
    delete service;
    service = nullptr;
}

QString UpdateRunTest::store()
{
    return service->server().settings().storeRoot;
}

void UpdateRunTest::SetUp()
{
    ORVELA_REQUIRE_READY(*service);
    ASSERT_TRUE(m_temp.isValid());
    // The store belongs to the shared service, so files published by an earlier test would
    // otherwise still be offered in this one.
    QDir(store()).removeRecursively();
    QDir().mkpath(store());
    QDir().mkpath(build());
    QDir().mkpath(install());
    m_key = generateReleaseKeyPair();
    // Set anew each time because a test may have pointed the address at a server of its own, as
    // the dropped-connection case does.
    setStoreAddress(QStringLiteral("https://127.0.0.1:%1/update/").arg(service->server().port()));
    m_dialogs.onUnscripted([](const QString &message) { ADD_FAILURE() << "unscripted: " << message.toStdString(); });
    m_scopedDialogs = std::make_unique<ScopedDialogs>(m_dialogs);
    m_scopedOpener = std::make_unique<ScopedDesktopOpener>(m_opener);
}

void UpdateRunTest::TearDown()
{
    // Only the stand-ins this test started (their IDs are in started.log) are ended.
    for (const quint32 pid : startedTargets())
        if (processAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
    m_scopedOpener.reset();
    m_scopedDialogs.reset();
}

void UpdateRunTest::setStoreAddress(const QString &base)
{
    QSqlQuery q(service->database().connection());
    // The row must already exist: an UPDATE that matches no row still makes exec() return true.
    q.prepare(QStringLiteral("UPDATE CodeList SET CodeSValue = ? WHERE churchcode = 'common' AND CodeID = 502"));
    q.addBindValue(base);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

void UpdateRunTest::writeBuildFile(const QString &name, const QByteArray &content)
{
    QFile f(build() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void UpdateRunTest::writeRelease()
{
    // QFile::copy refuses to overwrite, so an older copy has to go first; installPublished()
    // removes its targets for the same reason.
    QFile::remove(build() + QStringLiteral("/tamriskorbit"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_TEST_TARGET), build() + QStringLiteral("/tamriskorbit")));
    QByteArray library;
    // The bytes follow a fixed formula, so each run gets the same 200000-byte file: i = 40 gives
    // 280 + 3 = 283, and modulo 251 that is 32.
    for (int i = 0; i < 200000; ++i)
        library += char((i * 7 + i / 13) % 251);
    writeBuildFile(QStringLiteral("libmembers.so"), library);
    writeBuildFile(QStringLiteral("readme_KZQ.txt"), "새 기능 안내\r\n");
}

void UpdateRunTest::publish()
{
    // The version is the same at each publish, so a changed file has to show in the list through
    // its hash or size.
    const PublishResult result =
        publishRelease({QStringLiteral("KZQ"), build(), store(), QStringLiteral("1.0.0"), m_key.secretKey});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
}

void UpdateRunTest::installPublished()
{
    for (const QString &name : QDir(build()).entryList(QDir::Files)) {
        QFile::remove(install() + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::copy(build() + QLatin1Char('/') + name, install() + QLatin1Char('/') + name));
    }
    QFile::setPermissions(install() + QStringLiteral("/tamriskorbit"),
                          QFile::permissions(QStringLiteral(UPDATE_TEST_TARGET)));
    QFile::remove(install() + QStringLiteral("/Update.txt"));
    ASSERT_TRUE(QFile::copy(store() + QStringLiteral("/Update.txt"), install() + QStringLiteral("/Update.txt")));
}

QList<quint32> UpdateRunTest::startedTargets() const
{
    QList<quint32> pids;
    QFile log(install() + QStringLiteral("/started.log"));
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray &line : log.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                pids << line.trimmed().toUInt();
    return pids;
}

// Waits at most 200 times 50 ms, about ten seconds, then returns whatever has been noted; the
// caller must check the size.
QList<quint32> UpdateRunTest::startedTargetsOnce(qsizetype count) const
{
    // Not a timing check: waits only for the restarted stand-in to say it runs.
    for (int i = 0; i < 200 && startedTargets().size() < count; ++i)
        QThread::msleep(50);
    return startedTargets();
}

quint32 UpdateRunTest::startInstalledTarget()
{
    // Earlier starts stay in the log, so a new one shows only as growth over this count.
    const qsizetype before = startedTargets().size();
    EXPECT_TRUE(QProcess::startDetached(install() + QStringLiteral("/tamriskorbit"), {}, install()));
    // Not a timing check: only waits for the stand-in to say it runs.
    for (int i = 0; i < 200 && startedTargets().size() == before; ++i)
        QThread::msleep(50);
    const QList<quint32> pids = startedTargets();
    EXPECT_EQ(pids.size(), before + 1);
    // The last entry is taken as the new process. 0 means that no ID was noted, and the size check
    // above has then already failed.
    return pids.isEmpty() ? 0 : pids.last();
}

UpdateConfig UpdateRunTest::config() const
{
    UpdateConfig c = UpdateConfig::withoutSettings(UpdateProduct::forCode(QStringLiteral("KZQ")), install());
    c.lookupEndpoint = QStringLiteral("https://127.0.0.1:%1/orvelacloudus/").arg(service->server().port());
    QFile ca(service->certificateFile());
    if (ca.open(QIODevice::ReadOnly))
        c.caCertificates = QSslCertificate::fromData(ca.readAll(), QSsl::Pem);
    // Must be the partner of the secret key that publish() signs with, or the list would not
    // verify.
    c.publicKey = m_key.publicKey;
    c.timeoutMilliseconds = 20000;
    return c;
}

RunOutcome UpdateRunTest::run(const UpdateConfig &config)
{
    RunOutcome outcome;
    TUpdateForm form(config);
    form.setFinishedHold(kTestFinishedHold);
    QEventLoop loop;
    QElapsedTimer sinceWorkEnded;
    // Polled, so the end of the work is seen a little late: what is measured is at most the time
    // the window really stayed.
    QTimer watch;
    watch.setInterval(5);
    // Before the worker starts it is not running either; this flag keeps that early state from
    // being taken for the end of the work.
    bool sawWork = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form.workerRunning())
            sawWork = true;
        else if (sawWork && !sinceWorkEnded.isValid() && form.isVisible())
            sinceWorkEnded.start();
    });
    // Stands in for ending the program, which would end the test process too. If the poll never
    // saw the worker run, the clock is not started and shownAfterWorkMs stays -1.
    form.setExitAction([&] {
        outcome.exited = true;
        if (sinceWorkEnded.isValid())
            outcome.shownAfterWorkMs = sinceWorkEnded.elapsed();
        loop.quit();
    });
    form.show();
    outcome.title = form.windowTitle();
    watch.start();
    // A guard against a hang, not a measured time: the run fails when it fires.
    QTimer::singleShot(120000, &loop, [&] { loop.quit(); });
    loop.exec();
    EXPECT_TRUE(outcome.exited) << "the update run did not end";
    // Texts and values are copied here because the form and its child widgets are destroyed when
    // run() returns.
    for (QLabel *label : form.findChildren<QLabel *>())
        if (!label->objectName().isEmpty())
            outcome.labels[label->objectName()] = label->text();
    for (QProgressBar *bar : form.findChildren<QProgressBar *>())
        outcome.gauges[bar->objectName()] = bar->value();
    return outcome;
}

// Comparing two of these maps reveals added, removed and altered files alike. Hidden files are
// included so that leftovers with a leading dot show up; started.log is skipped because it grows
// with each start.
QMap<QString, QByteArray> UpdateRunTest::snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (!relative.endsWith(QLatin1String("started.log")))
            files[relative] = fileSha256(path);
    }
    return files;
}

QStringList UpdateRunTest::workFiles() const
{
    return QDir(install() + QStringLiteral("/Temp")).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace orvela::update::testing
