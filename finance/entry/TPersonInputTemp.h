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
    void saveTemporaryMember();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();

    TDM &m_dm;
    QLineEdit *m_numberEdit = nullptr;
    QDateEdit *m_registerDateEdit = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_districtEdit = nullptr;
    QLineEdit *m_areaEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
};

} // namespace orvela::finance
