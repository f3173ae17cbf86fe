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

// The progress window "LiveUpdate". It starts the worker 100 ms after it is made and ends the
// program when the worker has cleaned up; it only ever shows what the worker sends it.
class TUpdateForm : public QWidget
{
    Q_OBJECT
public:
    explicit TUpdateForm(UpdateConfig config, QWidget *parent = nullptr);
    ~TUpdateForm() override;

    // What ExitProg does once the worker is done; the default ends the application's event loop.
    void setExitAction(std::function<void()> action) { m_exitAction = std::move(action); }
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
};

} // namespace orvela::update
