#pragma once

#include "StoreClient.h"
#include "UpdateConfig.h"
#include "UpdateList.h"

#include <QPointer>
#include <QThread>
#include <memory>

namespace orvela::update
{

inline constexpr char kAskApplyText[] = "시스템이 업데이트 되었습니다. 적용하시겠습니까?";
inline constexpr char kFailureText[] = "업데이트 과정에서 문제가 발생하였습니다.";

// The "#,##0" form of every size and count the window shows.
QString formatCount(qint64 value);

// The worker of one update run: lookup, list check, question, downloads, install, restart,
// clean-up. It never touches a control: every value goes to the window as a queued signal, and
// the question and the failure message are asked on the thread of `ui` while the worker waits.
class UpdateThread : public QThread
{
    Q_OBJECT
public:
    UpdateThread(UpdateConfig config, QObject *ui);
    ~UpdateThread() override;

    int VersionCheck();
    void CheckProcess();
    bool LiveUpdateDo();
    bool VersionFileMove();
    void EraseFiles();

signals:
    void gaugeChanged(const QString &gauge, int percent);
    void textChanged(const QString &label, const QString &text);
    void exitRequested();

protected:
    void run() override; // Execute

private:
    void Destroy();
    void FIdHTTPWorkBegin(qint64 expectedBytes);
    void FIdHTTPWork(qint64 receivedBytes);
    void FIdHTTPWorkEnd();
    bool askOnUi(const QString &text);
    void warnOnUi(const QString &text);
    void openReadme();
    bool fetchVerifiedList();
    QUrl storeUrl(const QString &name) const;

    UpdateConfig m_config;
    QPointer<QObject> m_ui;
    QString m_workFolder;
    QString m_storeBase;
    std::unique_ptr<StoreClient> m_FIdHTTP;
    QList<ListEntry> m_downloads;
    qint64 m_totalBytes = 0;
    qint64 m_fileCount = 0;
    qint64 m_currentBytes = 0;
    qint64 m_doneBytes = 0;
    qint64 m_doneFiles = 0;
};

} // namespace orvela::update
