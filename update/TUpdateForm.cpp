/*
 * Shows the progress of an update that runs in an UpdateThread. The constructor builds the window
 * and starts a short timer; its first tick creates the worker, whose signals come back queued to
 * the GUI thread. Gauges and labels are addressed by object name, so the names set in buildLayout
 * must match those the worker sends. When the worker asks for the exit, the form waits for it to
 * end and then runs the exit action.
 */
#include "TUpdateForm.h"

#include "UpdateThread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orvela::update
{

namespace
{

QLabel *valueLabel(const QString &name, const QString &text = QStringLiteral("0"))
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QProgressBar *gauge(const QString &name)
{
    auto *bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

} // namespace

TUpdateForm::TUpdateForm(UpdateConfig config, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_config(std::move(config)), m_exitAction([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("TUpdateForm"));
    setWindowTitle(QString::fromUtf8(kUpdateWindowTitle));
    buildLayout();
    // The size must be fixed before centring, which uses rect(). On a free area of 1920 by 1040 at
    // the origin, the centre (959, 519) less (210, 90) puts the window at (749, 429).
    setFixedSize(421, 182);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The tick is delivered by the event loop, so the worker does not start while the constructor
    // is still running.
    m_startTimer = new QTimer(this);
    m_startTimer->setObjectName(QStringLiteral("Timer1"));
    m_startTimer->setInterval(100);
    connect(m_startTimer, &QTimer::timeout, this, &TUpdateForm::startWorker);
    m_startTimer->start();
}

TUpdateForm::~TUpdateForm()
{
    if (m_thread) {
        // A QThread must not be destroyed while it is running, so this blocks until the worker is
        // done.
        m_thread->wait();
        delete m_thread;
    }
}

void TUpdateForm::buildLayout()
{
    auto *upper = new QFrame;
    upper->setFrameShape(QFrame::StyledPanel);
    auto *counts = new QGridLayout(upper);
    counts->addWidget(new QLabel(QStringLiteral("전체파일갯수")), 0, 0);
    counts->addWidget(valueLabel(QStringLiteral("TotFileSu")), 0, 1);
    counts->addWidget(new QLabel(QStringLiteral("남은파일갯수")), 0, 2);
    counts->addWidget(valueLabel(QStringLiteral("RemainSu")), 0, 3);
    counts->addWidget(new QLabel(QStringLiteral("전체데이타크기")), 1, 0);
    counts->addWidget(valueLabel(QStringLiteral("TotData")), 1, 1);
    counts->addWidget(new QLabel(QStringLiteral("남은데이타크기")), 1, 2);
    counts->addWidget(valueLabel(QStringLiteral("Remaindata")), 1, 3);

    auto *lower = new QFrame;
    lower->setFrameShape(QFrame::StyledPanel);
    auto *progress = new QGridLayout(lower);
    // Four columns wide, to span both label and value pairs of the row below.
    progress->addWidget(gauge(QStringLiteral("CurSize")), 0, 0, 1, 4);
    progress->addWidget(new QLabel(QStringLiteral("파일이름")), 1, 0);
    auto *fileName = valueLabel(QStringLiteral("sFileName"), QString());
    fileName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    progress->addWidget(fileName, 1, 1);
    progress->addWidget(new QLabel(QStringLiteral("파일크기")), 1, 2);
    progress->addWidget(valueLabel(QStringLiteral("sFileSize")), 1, 3);
    progress->addWidget(gauge(QStringLiteral("TotSize")), 2, 0, 1, 4);
    auto *totals = valueLabel(QStringLiteral("sTotFile"), QString::fromUtf8(kStartText));
    totals->setAlignment(Qt::AlignCenter);
    progress->addWidget(totals, 3, 0, 1, 4);
    // Spare width goes to the file name, the value whose length varies most.
    progress->setColumnStretch(1, 1);

    // Placing the frames in the form's layout makes them and their contents its descendants, which
    // is what lets findChild reach the bars and labels.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(upper);
    layout->addWidget(lower);
}

bool TUpdateForm::workerRunning() const
{
    // A thread that was created but has not begun yet counts as running. Before the timer's first
    // tick there is none, and the window may close.
    return m_thread && !m_thread->isFinished();
}

void TUpdateForm::startWorker()
{
    // The timer repeats by default; stopping it and testing m_thread keep this to one worker.
    m_startTimer->stop();
    if (m_thread)
        return;
    m_thread = new UpdateThread(m_config, this);
    // The worker emits these from its own thread, and widgets may be touched only in the GUI
    // thread, hence the queued connections.
    connect(m_thread, &UpdateThread::gaugeChanged, this, &TUpdateForm::showGauge, Qt::QueuedConnection);
    connect(m_thread, &UpdateThread::textChanged, this, &TUpdateForm::showText, Qt::QueuedConnection);
    connect(m_thread, &UpdateThread::exitRequested, this, &TUpdateForm::ExitProg, Qt::QueuedConnection);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}

void TUpdateForm::ExitProg()
{
    // Posted: the worker may still be returning from its last step when this runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_thread)
                m_thread->wait();
            // The final state stays visible for m_finishedHold milliseconds, but only if a gauge
            // was ever updated; a run that showed no progress exits without delay.
            const int hold = m_progressShown ? m_finishedHold : 0;
            QTimer::singleShot(hold, this, [this] {
                if (m_exitAction)
                    m_exitAction();
            });
        },
        Qt::QueuedConnection);
}

void TUpdateForm::closeEvent(QCloseEvent *event)
{
    // Closing mid-run would end the program between two steps of the install; the worker ends
    // the program itself as soon as it has finished.
    if (workerRunning())
        event->ignore();
    else
        event->accept();
}

void TUpdateForm::showGauge(const QString &gauge, int percent)
{
    // Set even when no bar has that name, and read by ExitProg to choose the delay.
    m_progressShown = true;
    if (auto *bar = findChild<QProgressBar *>(gauge))
        bar->setValue(percent);
}

void TUpdateForm::showText(const QString &label, const QString &text)
{
    // An unknown name is passed over silently, so a misspelt one shows up only as a label that
    // never changes.
    if (auto *target = findChild<QLabel *>(label))
        target->setText(text);
}

} // namespace orvela::update
