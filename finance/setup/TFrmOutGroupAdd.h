#pragma once

#include "FinanceSetupData.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvela::finance
{

// Adds an expense account group or changes the name and remark of one of the church's groups.
class TFrmOutGroupAdd : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmOutGroupAdd(TDM &dm, QWidget *parent = nullptr);

    void setAddMode();
    void setModifyMode(const ExpenseGroupRow &group);
    void addGroup();
    void modifyGroup();

private:
    void buildLayout();

    FinanceSetupData m_data;
    QLabel *m_header = nullptr;
    QLineEdit *m_codeEdit = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPlainTextEdit *m_remarkEdit = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
};

} // namespace orvela::finance
