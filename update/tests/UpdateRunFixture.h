#pragma once

// One update run end to end: a real web service (lookup script and update store over HTTPS), a
// release published into its store with the real release code, an installation in a temporary
// folder with a running stand-in for the target program, and the window driven offscreen.
#include "DesktopOpener.h"
#include "RecordingDialogs.h"
#include "ReleaseKey.h"
#include "ServiceFixture.h"
#include "UpdateConfig.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvela::update::testing
{

struct RunOutcome {
    bool exited = false;           // ExitProg ran
    QMap<QString, QString> labels; // the window's labels when it ended
    QMap<QString, int> gauges;
    qint64 shownAfterWorkMs = -1; // how long the window stayed once the worker had finished
    QString title;
};

// The hold the runs use after a download (shorter than the program's, same behaviour).
inline constexpr int kTestFinishedHold = 400;

class UpdateRunTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    QString build() const { return m_temp.filePath(QStringLiteral("build")); }
    QString install() const { return m_temp.filePath(QStringLiteral("root/install")); }
    QString outside() const { return m_temp.filePath(QStringLiteral("root")); }
    static QString store();

    // The three files of the release: the target program, a library and the readme.
    void writeRelease();
    void writeBuildFile(const QString &name, const QByteArray &content);
    void publish();
    // Copies the published release and its list into the installation, as a first install does.
    void installPublished();
    // Starts the installed target and waits until it has noted its process ID.
    quint32 startInstalledTarget();
    QList<quint32> startedTargets() const;
    // The noted IDs once `count` stand-ins have noted theirs (a restarted one notes it a moment later).
    QList<quint32> startedTargetsOnce(qsizetype count) const;
    void setStoreAddress(const QString &base);

    UpdateConfig config() const;
    RunOutcome run(const UpdateConfig &config);

    // Every file under a folder with its SHA-256, by relative path (started.log left out).
    static QMap<QString, QByteArray> snapshot(const QString &folder);
    QStringList workFiles() const;

    static service::testing::ServiceFixture *service;
    QTemporaryDir m_temp;
    ReleaseKeyPair m_key;
    RecordingDialogs m_dialogs;
    RecordingDesktopOpener m_opener;
    std::unique_ptr<ScopedDialogs> m_scopedDialogs;
    std::unique_ptr<ScopedDesktopOpener> m_scopedOpener;
};

} // namespace orvela::update::testing
