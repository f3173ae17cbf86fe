// Whole update runs against the real service: the lookup script, the signed list and the files
// from its update store over HTTPS, a stand-in target program in a temporary installation.
#include "ReleaseKey.h"
#include "TargetProcess.h"
#include "UpdateList.h"
#include "UpdateRunFixture.h"
#include "UpdateThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <httplib.h>
#include <sys/stat.h>
#include <thread>

namespace orvela::update::testing
{

namespace
{

// A file replaced by a new one normally gets another inode even when the bytes are equal, which a
// comparison of contents would miss. 0 means the file could not be examined.
ino_t inodeOf(const QString &path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A file that cannot be opened reads as empty, so two missing files would compare as equal.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A store that announces each file's full length but hangs up half-way through one of them.
class HalfwayStore
{
public:
    // Takes the paths of a certificate and its key, and serves the files of the given folder. Only
    // cutName is broken off; other files arrive whole, and a name not in the folder gets 404.
    HalfwayStore(const QString &certificate, const QString &key, const QString &folder, const QString &cutName)
        : m_server(certificate.toStdString().c_str(), key.toStdString().c_str())
    {
        // The folder and the name are captured by value because the handler runs on the server's
        // threads, after the constructor's arguments may be gone.
        m_server.Get(R"(/update/([^/]+))", [folder, cutName](const httplib::Request &req, httplib::Response &res) {
            const QString name = QString::fromStdString(req.matches[1]);
            QFile file(folder + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly)) {
                res.status = 404;
                return;
            }
            // Shared ownership keeps the bytes alive: the content provider below is called after
            // this handler has returned.
            const auto content = std::make_shared<std::string>(file.readAll().toStdString());
            if (name != cutName) {
                res.set_content(*content, "application/octet-stream");
                return;
            }
            // The library of the fault test has 200000 + 11 = 200011 bytes, so half is 100005: the
            // client is promised 200011 bytes and receives 100005.
            const size_t half = content->size() / 2;
            res.set_content_provider(content->size(), "application/octet-stream",
                                     [content, half](size_t offset, size_t length, httplib::DataSink &sink) {
                                         if (offset >= half)
                                             return false; // the connection drops here
                                         // The write is capped at the half-way mark, so the next
                                         // call arrives with offset equal to half and returns
                                         // false.
                                         sink.write(content->data() + offset, std::min(length, half - offset));
                                         return true;
                                     });
        });
        // The port must be known before the thread starts, since base() builds the address from
        // it.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections queue until the accept loop runs.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~HalfwayStore()
    {
        // The order matters: stop() makes listen_after_bind() return, and only then can join()
        // finish. Destroying a thread that is still joinable would terminate the process.
        m_server.stop();
        m_thread.join();
    }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1/update/").arg(m_port); }

private:
    // Declared before the thread that uses it, so it is also destroyed after that thread.
    httplib::SSLServer m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace

TEST_F(UpdateRunTest, NothingNewAsksNothingAndEndsNothing)
{
    writeRelease();
    publish();
    installPublished();
    const quint32 target = startInstalledTarget();
    // Taken from the folder above the installation, so that a file written beside it would be
    // noticed too.
    const auto before = snapshot(outside());

    const RunOutcome outcome = run(config());

    EXPECT_TRUE(m_dialogs.calls().isEmpty()) << m_dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(processAlive(target));
    EXPECT_EQ(startedTargets().size(), 1);
    EXPECT_EQ(snapshot(outside()), before);
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
    EXPECT_TRUE(m_opener.openedUrls().isEmpty());
    // The starting text is still there, which shows that no download progress replaced it.
    EXPECT_EQ(outcome.labels.value("sTotFile"), "업데이트를 시작합니다.");
    EXPECT_EQ(outcome.title, "Tamrisk클라우드 업데이트");
}

TEST_F(UpdateRunTest, OneChangedFileOfThreeIsFetchedInstalledAndTheTargetRestarted)
{
    writeRelease();
    publish();
    installPublished();
    const quint32 target = startInstalledTarget();
    const ino_t programInode = inodeOf(install() + "/tamriskorbit");
    const ino_t readmeInode = inodeOf(install() + "/readme_KZQ.txt");
    QByteArray library = readFile(build() + "/libmembers.so");
    library.append("version two");
    writeBuildFile("libmembers.so", library);
    // Only the store moves on; the installation keeps the list of the first release, so the
    // library's line is the one that differs.
    publish();
    m_dialogs.answerYes();

    const RunOutcome outcome = run(config());

    // The exact list also proves that no second message followed the question.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QString::fromUtf8(kAskApplyText)});
    EXPECT_EQ(readFile(install() + "/libmembers.so"), library);
    EXPECT_EQ(readFile(install() + "/Update.txt"), readFile(store() + "/Update.txt"));
    // The unchanged files were neither fetched nor rewritten.
    EXPECT_EQ(inodeOf(install() + "/tamriskorbit"), programInode);
    EXPECT_EQ(inodeOf(install() + "/readme_KZQ.txt"), readmeInode);
    EXPECT_EQ(outcome.labels.value("TotFileSu"), "1");
    EXPECT_EQ(outcome.labels.value("RemainSu"), "0");
    EXPECT_EQ(outcome.labels.value("sFileName"), "libmembers.so");
    // The changed library is the only file fetched, so its 200011 bytes serve as file size, total
    // and amount received alike.
    const QString size = formatCount(library.size());
    EXPECT_EQ(outcome.labels.value("sFileSize"), size);
    EXPECT_EQ(outcome.labels.value("TotData"), size);
    EXPECT_EQ(outcome.labels.value("Remaindata"), "0");
    EXPECT_EQ(outcome.labels.value("sTotFile"), size + " / " + size);
    EXPECT_EQ(outcome.gauges.value("CurSize"), 100);
    EXPECT_EQ(outcome.gauges.value("TotSize"), 100);
    // The finished progress stays on screen long enough to be read before the program ends.
    EXPECT_GE(outcome.shownAfterWorkMs, kTestFinishedHold - 20);

    EXPECT_FALSE(processAlive(target));
    // The first ID belongs to the old target and the second to the restarted one, which may note
    // its ID only after run() has returned.
    const QList<quint32> started = startedTargetsOnce(2);
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(processAlive(started.last()));
    // The readme is opened after the update although it was not among the changed files.
    EXPECT_EQ(m_opener.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(install() + "/readme_KZQ.txt")});
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
    // Looks for hidden leftovers next to the installed files, a place workFiles() does not cover
    // because it lists only the Temp folder.
    EXPECT_TRUE(QDir(install()).entryList({".*update-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(UpdateRunTest, NoInstalledListFetchesEveryFile)
{
    writeRelease();
    publish();
    installPublished();
    QFile::remove(install() + "/Update.txt"); // the login's forced update
    const quint32 target = startInstalledTarget();
    m_dialogs.answerYes();

    const RunOutcome outcome = run(config());

    // The installed files already match the store, but without a list there is nothing to compare
    // with, so the program, the library and the readme are all fetched.
    EXPECT_EQ(outcome.labels.value("TotFileSu"), "3");
    EXPECT_EQ(readFile(install() + "/Update.txt"), readFile(store() + "/Update.txt"));
    EXPECT_FALSE(processAlive(target));
    const QList<quint32> started = startedTargetsOnce(2);
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(processAlive(started.last()));
    // Downloaded bytes carry no file mode, so the updater has to make the program executable
    // itself.
    EXPECT_TRUE(QFileInfo(install() + "/tamriskorbit").isExecutable());
}

// What can go wrong between the store and the installation; every case must leave the old
// installation exactly as it was, its program still running, and nothing written elsewhere.
enum class Fault { TamperedFile, BadSignature, NoSignature, TraversalName, DroppedConnection, UserSaysNo, NoLookup };

// In the cases below the two flags are opposites: a fault found before the question brings the
// warning, while one after it, or a refusal, ends without a further message.
struct FaultCase {
    const char *name;
    Fault fault;
    bool asked;  // the question comes (and is answered) before the fault shows
    bool warned; // the failure message is shown
};

class UpdateFaultTest : public UpdateRunTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(UpdateFaultTest, LeavesTheOldInstallationWholeAndRunning)
{
    const FaultCase &c = GetParam();
    writeRelease();
    publish();
    installPublished();
    const quint32 target = startInstalledTarget();
    // A real update is waiting in each case, so an unchanged installation is due to the fault and
    // not to a lack of news.
    QByteArray library = readFile(build() + "/libmembers.so");
    library.append("version two");
    writeBuildFile("libmembers.so", library);
    publish();

    UpdateConfig runConfig = config();
    // Declared outside the switch so that the server lives until the run and the checks are over.
    std::unique_ptr<HalfwayStore> halfway;
    switch (c.fault) {
    case Fault::TamperedFile: {
        QByteArray bad = library;
        // The size still matches the signed list, so only the hash can give the change away.
        bad[1000] = char(bad[1000] ^ 0x55); // same size, other bytes
        writeFile(store() + "/libmembers.so", bad);
        break;
    }
    case Fault::BadSignature: {
        QByteArray signature = readFile(store() + "/Update.txt.sig");
        // One flipped bit leaves the length as it was, so the signature has to fail on its value.
        signature[5] = char(signature[5] ^ 1);
        writeFile(store() + "/Update.txt.sig", signature);
        break;
    }
    case Fault::NoSignature:
        QFile::remove(store() + "/Update.txt.sig");
        break;
    case Fault::TraversalName: {
        const QByteArray evil = "#!/bin/sh\necho owned\n";
        // The file exists in the store, and its listed hash and size are correct, which leaves the
        // name as the only reason to refuse it.
        writeFile(store() + "/evil", evil);
        QByteArray list = readFile(store() + "/Update.txt");
        list += formatListLine("../evil", "1.0.0", QCryptographicHash::hash(evil, QCryptographicHash::Sha256).toHex(),
                               evil.size())
                    .toUtf8() +
                "\r\n";
        writeFile(store() + "/Update.txt", list);
        // The altered list is signed again with the test's own key; otherwise the signature check
        // would fail first and the name would never be examined.
        writeFile(store() + "/Update.txt.sig", signDetached(list, m_key.secretKey));
        break;
    }
    case Fault::DroppedConnection:
        // Uses the service's own certificate, so the authorities set in config() also cover this
        // server and the connection gets as far as the download.
        halfway = std::make_unique<HalfwayStore>(service->certificateFile(),
                                                 QFileInfo(service->certificateFile()).absolutePath() + "/service.key",
                                                 store(), "libmembers.so");
        setStoreAddress(halfway->base());
        break;
    case Fault::UserSaysNo:
        break;
    case Fault::NoLookup:
        // Same server, but a path other than the one config() sets, so the lookup fails before a
        // store address is known.
        runConfig.lookupEndpoint = QStringLiteral("https://127.0.0.1:%1/nothing-here/").arg(service->server().port());
        break;
    }
    // An answer is scripted only where the question is expected; in the other cases a question
    // would count as unscripted and fail the test. The answer is yes except for UserSaysNo.
    if (c.asked)
        m_dialogs.answer(c.fault != Fault::UserSaysNo);
    // Taken after the fault is in place and the target runs, so that any difference comes from the
    // update itself.
    const auto before = snapshot(outside());

    run(runConfig);

    QStringList expected;
    if (c.asked)
        expected << QString::fromUtf8(kAskApplyText);
    if (c.warned)
        expected << QString::fromUtf8(kFailureText);
    EXPECT_EQ(m_dialogs.texts(), expected);
    EXPECT_EQ(snapshot(outside()), before);
    // Seen from the installation, ../evil would land in root; seen from root, it would land one
    // level higher, which the snapshot does not cover.
    EXPECT_FALSE(QFileInfo::exists(m_temp.filePath("root/evil")));
    EXPECT_FALSE(QFileInfo::exists(m_temp.filePath("evil")));
    EXPECT_TRUE(processAlive(target));
    EXPECT_EQ(startedTargets().size(), 1);
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
}

// The case name becomes part of the test's name, so it must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, UpdateFaultTest,
                         ::testing::Values(FaultCase{"TamperedFile", Fault::TamperedFile, true, false},
                                           FaultCase{"BadSignature", Fault::BadSignature, false, true},
                                           FaultCase{"NoSignature", Fault::NoSignature, false, true},
                                           FaultCase{"TraversalName", Fault::TraversalName, false, true},
                                           FaultCase{"DroppedConnection", Fault::DroppedConnection, true, false},
                                           FaultCase{"UserSaysNo", Fault::UserSaysNo, true, false},
                                           FaultCase{"NoLookup", Fault::NoLookup, false, true}),
                         [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

} // namespace orvela::update::testing
