#pragma once

#include <QWidget>

class QProgressBar;

namespace orvela::finance
{

// The window shown while the program block creates its forms.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
    // Moves the bar and paints at once, so the step shows before the next form is made.
    void setProgress(int value);

private:
    QProgressBar *m_progressBar = nullptr;
};

} // namespace orvela::finance
