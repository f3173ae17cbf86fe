#pragma once

#include "UpdateConfig.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

namespace orvela::update
{

class UpdateThread;

inline constexpr char kUpdateWindowTitle[] = "Tamrisk클라우드 업데이트";
inline constexpr char kStartText[] = "업데이트를 시작합니다.";
// How long a finished download stays on screen, so the office sees what was fetched.
inline constexpr int kFinishedHoldMilliseconds = 2500;

// The update program's progress window. It starts the worker 100 ms after it is made and ends the
// program when the worker has cleaned up; it only ever shows what the worker sends it.
class TUpdateForm : public QWidget
{
    Q_OBJECT
public:
    explicit TUpdateForm(UpdateConfig config, QWidget *parent = nullptr);
    ~TUpdateForm() override;

    // What ExitProg does once the worker is done; the default ends the application's event loop.
    void setExitAction(std::function<void()> action) { m_exitAction = std::move(action); }
    // How long the window stays after a run that downloaded files; a run with nothing new ends
    // at once, so the program it serves is not held up.
    void setFinishedHold(int milliseconds) { m_finishedHold = milliseconds; }
    bool workerRunning() const;

public slots:
    void ExitProg();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    // Starts the worker once, when the window has had its first moment to show.
    void startWorker();
    void showGauge(const QString &gauge, int percent);
    void showText(const QString &label, const QString &text);

private:
    void buildLayout();

    UpdateConfig m_config;
    QTimer *m_startTimer = nullptr;
    QPointer<UpdateThread> m_thread;
    std::function<void()> m_exitAction;
    int m_finishedHold = kFinishedHoldMilliseconds;
    bool m_progressShown = false;
};

} // namespace orvela::update
