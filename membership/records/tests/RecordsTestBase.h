/*
 * Gives the member screen tests a connected main window, a login step and direct database reads to
 * check what the screens wrote. A test calls signIn first, then opens a screen or wraps a search
 * in pickWhile, which answers the modal pick dialog from a timer while the search is still blocked
 * in it. The query helpers go through adminValue rather than the screens, and each is bound to the
 * one demo church.
 */
#pragma once

#include "LoginState.h"
#include "RecordScreens.h"
#include "ShellTestBase.h"
#include "TFormPersonalView.h"
#include "TSearchedList.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace orvela::membership::testing
{

// A signed-in main window against the real service and database, for the member screens.
class RecordsTestBase : public ShellTestBase
{
protected:
    void SetUp() override
    {
        ShellTestBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        makeConnectedMainForm();
        registerRecordScreens();
    }

    void TearDown() override
    {
        // The view may never have been opened; deleting a null pointer then does nothing.
        delete FormPersonalView.data();
        QApplication::processEvents();
        ShellTestBase::TearDown();
    }

    void signIn(const QString &user)
    {
        // The list is global, so entries from an earlier sign-in in the same process are dropped
        // before the login runs.
        glbCodeList.clear();
        loginThroughDialog(user);
        ASSERT_EQ(FrmMainLoginDlg->result(), QDialog::Accepted) << user.toStdString();
    }

    // Runs `search`; in the pick dialog it opens, the member named `name` is chosen.
    void pickWhile(const std::function<void()> &search, const QString &name)
    {
        bool picked = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TSearchedList *dialog = SearchedList ? SearchedList.data() : SearchedList1.data();
            if (!dialog || !dialog->isVisible() || picked)
                return;
            // Set before the click, so a later tick of the timer cannot choose a second time.
            picked = true;
            ClientDataset &found = *dialog->dataSource();
            for (int row = 0; row < found.recordCount(); ++row) {
                if (found.valueAt(row, found.fieldPosition(QStringLiteral("NAME"))).toString() == name)
                    dialog->memberGrid->selectRow(row);
            }
            dialog->chooseButton->click();
        });
        poll.start(5);
        search();
        poll.stop();
        EXPECT_TRUE(picked) << "no pick dialog for " << name.toStdString();
    }

    TFormPersonalView *open(const QString &perNum) { return TFormPersonalView::ShowMember(perNum, {}, form.get()); }

    QString person(const QString &column, int perNum)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the member number
        // is bound.
        return adminValue(
                   QStringLiteral("SELECT %1 FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?").arg(column),
                   {perNum})
            .toString();
    }
    bool personIsNull(const QString &column, int perNum)
    {
        return adminValue(QStringLiteral("SELECT %1 IS NULL FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?")
                              .arg(column),
                          {perNum})
                   .toInt() == 1;
    }
    int logRowsExactly(const QString &work, const QString &detail)
    {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM Log WHERE churchcode = 'demo_7351' AND logwork = ? "
                                         "AND logdetail = ?"),
                          {work, detail})
            .toInt();
    }
    // The start is a LIKE pattern, so a % or _ in it matches as a wildcard; logRowsExactly
    // compares the whole detail.
    int logRows(const QString &work, const QString &detailStart)
    {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM Log WHERE churchcode = 'demo_7351' AND logwork = ? "
                                         "AND logdetail LIKE CONCAT(?, '%')"),
                          {work, detailStart})
            .toInt();
    }
};

} // namespace orvela::membership::testing
