#pragma once

#include "FinanceSetupData.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace orvela::finance
{

// The church's finance accounts: adds, changes and deletes them with their rights. Passwords are
// stored as hashes and never shown; a change with an empty password box keeps the stored one.
class TFrmSetUser : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSetUser(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    // A click on a grid row: that account goes into the entry panel.
    void pickUser(int row);
    void ClearUserEntry();
    void setAllRights(bool ticked);
    void addUser();
    void changeUser();
    void deleteUser();

    const QList<FinanceUserRow> &users() const { return m_users; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    static bool isSignedInUser(const QString &userId);
    void buildLayout();
    void reloadUsers();
    int levelFromRights() const;
    // A user ID must name one account of all churches and hold a digit, so it is not easy to guess.
    bool userIdAcceptable(const QString &userId);
    // An edit typed into the grid, checked as the entry panel's buttons check it.
    void applyGridEdit(QTableWidgetItem *item);

    FinanceSetupData m_data;
    QList<FinanceUserRow> m_users;
    int m_pickedRecId = 0;
    bool m_loading = false;

    QLineEdit *m_userIdEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_userNameEdit = nullptr;
    QTableWidget *m_userGrid = nullptr;
    QCheckBox *m_writeRightCheck = nullptr;
    QCheckBox *m_readRightCheck = nullptr;
};

} // namespace orvela::finance
