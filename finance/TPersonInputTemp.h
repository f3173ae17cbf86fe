#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace orvela::finance
{

class TDM;

// Entry of a temporary member or a contributing organisation, so that gifts of people and bodies
// that are not registered members can be recorded.
class TPersonInputTemp : public QDialog
{
    Q_OBJECT
public:
    explicit TPersonInputTemp(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();

    TDM &m_dm;
    QLineEdit *Edit4 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QPushButton *BitBtn3 = nullptr;
};

} // namespace orvela::finance
