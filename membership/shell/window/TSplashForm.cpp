/*
 * Builds a frameless 800 by 300 splash window, a title above a progress bar, and repaints it
 * synchronously whenever a value is set.
 */
#include "TSplashForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace orvela::membership
{

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // The #SplashForm selector in the style sheet matches this name; change both together or the
    // gradient is lost.
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("교인관리 시스템 - Tamrisk"));
    setFixedSize(800, 300);
    setStyleSheet(QStringLiteral("#SplashForm { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #5b2c83, "
                                 "stop:1 #2c3e83); } QLabel { color: white; font-size: 28px; font-weight: bold; }"));
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto *title = new QLabel(QStringLiteral("Tamrisk클라우드시스템 Global"));
    title->setAlignment(Qt::AlignCenter);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("AdvProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title, 1);
    layout->addWidget(m_progress);
    if (const QScreen *display = QGuiApplication::primaryScreen())
        move(display->geometry().center() - rect().center());
}

int TSplashForm::progress() const
{
    // Gives -1 until a first value is set, as a new bar starts below its minimum.
    return m_progress->value();
}

void TSplashForm::setProgress(int value)
{
    // The bar ignores a value outside 0 to 100 and keeps the old one.
    m_progress->setValue(value);
    repaint();
}

} // namespace orvela::membership
