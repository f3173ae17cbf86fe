#pragma once

#include <QWidget>

class QProgressBar;

namespace orvela::membership
{

// The window shown while the long-lived forms are made, before the message loop runs.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    TSplashForm();
    // Shows the value and paints at once: no message loop runs yet to do it.
    void setProgress(int value);
    int progress() const;

private:
    QProgressBar *m_progress = nullptr;
};

} // namespace orvela::membership
