/*
 * Shows a frameless splash window with a title and a bar from 0 to 100 that the caller advances
 * step by step.
 */
#include "TSplashForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orvela::finance
{

TSplashForm::TSplashForm(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("재정관리 시스템 - Tamrisk"));
    setFixedSize(420, 220);
    setStyleSheet(QStringLiteral("QWidget#SplashForm { background: #1f4e79; } QLabel { color: white; }"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("재정관리 시스템 - Tamrisk"), this);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    title->setAlignment(Qt::AlignCenter);
    auto *since = new QLabel(QStringLiteral("Tamrisk Cloud since 2000"), this);
    since->setAlignment(Qt::AlignCenter);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setRange(0, 100);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(since);
    layout->addStretch();
    layout->addWidget(m_progressBar);
}

void TSplashForm::setProgress(int value)
{
    m_progressBar->setValue(value);
    // Paints now; update() would only queue the paint for an event loop that main starts later.
    repaint();
    // Lets pending window events through while clicks and keys stay queued, so no input is handled
    // halfway through start-up.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace orvela::finance
