#pragma once

#include "FinanceSetupData.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orvela::finance
{

// Adds an expense account item under a group, or changes the name and kinds of one of the
// church's items. The item's code is the group's code followed by its own.
class TFrmInoutAccountEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmInoutAccountEdit(TDM &dm, QWidget *parent = nullptr);

    void setAddMode();
    void setModifyMode(const ExpenseAccountRow &account);
    void FormShow();
    // Choosing a group of the list: its code goes before the item's own code.
    void chooseGroup(int index);
    void addAccount();
    void modifyAccount();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    ExpenseAccountRow accountFromForm() const;

    FinanceSetupData m_data;
    QList<ExpenseGroupRow> m_groups;
    bool m_modifyMode = false;
    QString m_modifyGroupName;

    QComboBox *m_groupCombo = nullptr;
    QLineEdit *m_groupCodeEdit = nullptr;
    QLineEdit *m_ownCodeEdit = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_directionCombo = nullptr;
    QComboBox *m_treatmentCombo = nullptr;
    QComboBox *m_relatedCombo = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
};

// Display texts of an account's coded columns.
QString inoutTypeText(int value);
QString acctText(int value);
QString reftypeText(int value);

} // namespace orvela::finance
