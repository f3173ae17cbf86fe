// The church settings' coded lists, ministers and training courses: code-list rows written
// through the service, the list reloaded after each change.
#include "TSetEnvironment.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "ScreenHost.h"
#include "ShellFormats.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace orvela::membership
{

namespace
{

// These numbers go out as codeid and pick the entries that fillGrid loads. A wrong value would mix
// one kind of list into another.
constexpr int kMinisters = 2;
constexpr int kTrainingCourses = 26;
constexpr int kOfferingTypes = 14;

// Positions in cdCodeList.
constexpr int kRecId = 0, kFValue = 1, kSValue = 2, kCharged = 3, kUserName = 4;

QDate periodDate(const QString &text)
{
    return readDateText(text);
}

// A change of a list entry goes ahead with a text in its box and the user's yes; an empty box or a
// no says so.
bool changeConfirmed(const QString &entryText)
{
    // Trimming serves the test alone, so a text of blanks counts as empty while the callers still
    // send the box's text exactly as typed.
    if (entryText.trimmed().isEmpty()) {
        dialogs().warning(kSettingsEmptyEntry);
        return false;
    }
    // The question comes after the empty check, so the user is not asked to confirm a change that
    // cannot go ahead.
    if (!dialogs().askYesNo(kSettingsChangeQuestion)) {
        dialogs().information(kSettingsChangeCancelled, QStringLiteral("수정 취소"));
        return false;
    }
    return true;
}

} // namespace

// The result points into m_lists itself, so changes made through it reach the stored page. It is
// nullptr for a code that has no page here.
TSetEnvironment::ListPage *TSetEnvironment::listPage(int codeId)
{
    for (ListPage &list : m_lists)
        if (list.codeId == codeId)
            return &list;
    return nullptr;
}

// Gives the record id of the chosen row, or 0 when no row is chosen. The change and delete
// handlers treat 0 as "do nothing".
int TSetEnvironment::chosenRecId(const QTableWidget *grid)
{
    // This must come before the cell is read: after fillGrid the current row is -1, where item()
    // returns a null pointer.
    if (grid->selectedItems().isEmpty())
        return 0;
    // Column 0 is enough because fillGrid stores the row's record id in each cell of the row.
    return grid->item(grid->currentRow(), 0)->data(Qt::UserRole).toInt();
}

// Runs after a write and before the refill, because fillGrid takes its rows from the loaded code
// list and not from the service. An error of the reload is kept from the caller, as the write
// itself has already returned by then.
void TSetEnvironment::reloadCodeList()
{
    try {
        m_main.GetCodeListFromServer();
    } catch (const std::exception &) {
        // The grids then show the list as it was last loaded.
    }
}

// Column i of the grid shows position columns[i] of cdCodeList. With {kFValue, kSValue}, for
// example, the first grid column shows codefvalue and the second codesvalue.
void TSetEnvironment::fillGrid(QTableWidget *grid, int codeId, const QList<int> &columns)
{
    // cdCodeList is shared by the grids and holds the entries of the last code asked for. The
    // grids keep their own text copies, so filling one does not disturb another.
    CodeListToDataSet(cdCodeList, codeId);
    grid->clearSelection();
    grid->setRowCount(cdCodeList.recordCount());
    for (int row = 0; row < cdCodeList.recordCount(); ++row) {
        for (int column = 0; column < columns.size(); ++column) {
            auto *item = new QTableWidgetItem(cdCodeList.valueAt(row, columns[column]).toString());
            // chosenRecId reads the id back from here, which lets a row be changed or deleted
            // without showing its id.
            item->setData(Qt::UserRole, cdCodeList.valueAt(row, kRecId));
            // The grid takes ownership of the item and deletes the one that was in the cell
            // before.
            grid->setItem(row, column, item);
        }
    }
    // A refilled grid has no chosen row, so nothing acts on a row the user no longer sees.
    grid->setCurrentCell(-1, -1);
}

// Refills the grid of the page just opened from the list already loaded, without asking the
// service. Pages 0 and 2 have their own column layouts; other pages are matched through m_lists,
// and a page with no match refills nothing.
void TSetEnvironment::PageControl1Change(int page)
{
    if (page == 0)
        return refillMinisters();
    if (page == 2)
        return refillTraining();
    for (ListPage &list : m_lists)
        if (list.page == page)
            refillList(list);
}

// Lists with a leader box get two columns, the entry first and its leader second. The others show
// the entry alone.
void TSetEnvironment::refillList(ListPage &list)
{
    fillGrid(list.grid, list.codeId, list.leader ? QList<int>{kSValue, kFValue} : QList<int>{kSValue});
    if (list.codeId != kOfferingTypes)
        list.grid->setColumnWidth(0, 275);
    // The refill has dropped the chosen row, so the buttons that need one go off with it.
    list.change->setEnabled(false);
    list.remove->setEnabled(false);
}

// Adds the typed entry without a question, then shows it by reloading the list and refilling the
// grid. The boxes are emptied last, so an exception from the insert leaves the typed text in
// place.
void TSetEnvironment::addListEntry(ListPage &list)
{
    if (list.text->text().trimmed().isEmpty()) {
        dialogs().warning(kSettingsEmptyEntry);
        list.text->setFocus();
        return;
    }
    // The parent code comes from the page and differs between lists. A list without a leader box
    // sends an empty codefvalue.
    DM->db_insertCodelist({{"codeid", QString::number(list.codeId)},
                           {"codeparent", list.parent},
                           {"codelevel", QStringLiteral("0")},
                           {"codefvalue", list.leader ? list.leader->text() : QString()},
                           {"codesvalue", list.text->text()},
                           {"churchcode", glbChurchCode}});
    reloadCodeList();
    refillList(list);
    list.text->clear();
    if (list.leader)
        list.leader->clear();
}

// Writes the boxes over the chosen entry. The row's id is taken first, since the refill at the end
// removes the choice. The boxes keep their text afterwards.
void TSetEnvironment::changeListEntry(ListPage &list)
{
    const int recId = chosenRecId(list.grid);
    if (recId == 0)
        return;
    if (!changeConfirmed(list.text->text()))
        return;
    // An update names the row by recid and sends the values; codeid and codeparent are left out.
    common::ServiceQuery query{{"recid", QString::number(recId)}};
    // The leader is sent just for lists that have the box, so a change in another list does not
    // send an empty codefvalue.
    if (list.leader)
        query.add(QStringLiteral("codefvalue"), list.leader->text());
    query.add(QStringLiteral("codesvalue"), list.text->text());
    DM->db_updateCodelist(query);
    reloadCodeList();
    refillList(list);
}

void TSetEnvironment::deleteListEntry(ListPage &list)
{
    const int recId = chosenRecId(list.grid);
    if (recId == 0)
        return;
    if (!dialogs().askYesNo(kSettingsDeleteQuestion)) {
        dialogs().information(kSettingsDeleteCancelled, QStringLiteral("삭제 취소"));
        return;
    }
    DM->db_deleteCodelist({{"recid", QString::number(recId)}});
    reloadCodeList();
    refillList(list);
    // The boxes may still hold the deleted entry, because clicking a row copies it there.
    list.text->clear();
    if (list.leader)
        list.leader->clear();
}

// ---- ministers -------------------------------------------------------------------------------

void TSetEnvironment::refillMinisters()
{
    // For ministers codefvalue holds the title and codesvalue the name, so the title stands in the
    // first column. The add and change queries use the same assignment.
    fillGrid(ministerGrid, kMinisters, {kFValue, kSValue});
    ministerGrid->setColumnWidth(0, 87);
    ministerChangeButton->setEnabled(false);
    ministerDeleteButton->setEnabled(false);
}

// Here the question comes first and the boxes are checked after the yes. Both name and title are
// required, and a missing one ends the addition with a message.
void TSetEnvironment::addMinister()
{
    if (!dialogs().askYesNo(kMinisterAddQuestion))
        return;
    if (ministerNameEdit->text().trimmed().isEmpty() || ministerTitleEdit->text().trimmed().isEmpty()) {
        dialogs().information(kSettingsMissing, QStringLiteral("추가 취소"));
        return;
    }
    DM->db_insertCodelist({{"codeid", QString::number(kMinisters)},
                           {"codeparent", QStringLiteral("0")},
                           {"codelevel", QStringLiteral("0")},
                           {"codefvalue", ministerTitleEdit->text()},
                           {"codesvalue", ministerNameEdit->text()},
                           {"churchcode", glbChurchCode}});
    reloadCodeList();
    refillMinisters();
}

void TSetEnvironment::changeMinister()
{
    const int recId = chosenRecId(ministerGrid);
    // The id is tested first, so without a chosen row no question appears.
    if (recId == 0 || !dialogs().askYesNo(kMinisterChangeQuestion))
        return;
    if (ministerNameEdit->text().trimmed().isEmpty() || ministerTitleEdit->text().trimmed().isEmpty()) {
        dialogs().information(kSettingsMissing, QStringLiteral("수정 취소"));
        return;
    }
    DM->db_updateCodelist({{"recid", QString::number(recId)},
                           {"codefvalue", ministerTitleEdit->text()},
                           {"codesvalue", ministerNameEdit->text()}});
    // The order matters: refilling before the reload would show the minister as he was before the
    // change.
    reloadCodeList();
    refillMinisters();
    ministerTitleEdit->clear();
    ministerNameEdit->clear();
}

void TSetEnvironment::deleteMinister()
{
    const int recId = chosenRecId(ministerGrid);
    if (recId == 0 || !dialogs().askYesNo(kMinisterDeleteQuestion))
        return;
    DM->db_deleteCodelist({{"recid", QString::number(recId)}});
    reloadCodeList();
    refillMinisters();
    ministerTitleEdit->clear();
    ministerNameEdit->clear();
}

// ---- training courses ------------------------------------------------------------------------

void TSetEnvironment::refillTraining()
{
    // showTrainingAtRow reads columns 0 to 3 by number as period, name, place and memo, so this
    // order and that method must change together.
    fillGrid(trainingGrid, kTrainingCourses, {kFValue, kSValue, kCharged, kUserName, kRecId});
    trainingChangeButton->setEnabled(false);
    trainingDeleteButton->setEnabled(false);
}

// Copies a course from the grid into the entry boxes. A row outside the grid, such as -1 when none
// is current, leaves the boxes alone.
void TSetEnvironment::showTrainingAtRow(int row)
{
    if (row < 0 || row >= trainingGrid->rowCount())
        return;
    // The period is two ten-character dates with one character between them. In
    // "03/01/2024~03/31/2024" the start is characters 0 to 9, the '~' is 10 and the end begins at
    // 11. A part that is no valid date leaves its picker unchanged.
    const QString period = trainingGrid->item(row, 0)->text();
    // Periods written by older entry forms use month/day/year.
    if (const QDate start = periodDate(period.mid(0, 10)); start.isValid())
        trainingStart->setDate(start);
    if (const QDate end = periodDate(period.mid(11, 10)); end.isValid())
        trainingEnd->setDate(end);
    trainingNameEdit->setText(trainingGrid->item(row, 1)->text());
    trainingPlaceEdit->setText(trainingGrid->item(row, 2)->text());
    trainingMemoEdit->setText(trainingGrid->item(row, 3)->text());
}

void TSetEnvironment::addTraining()
{
    if (trainingNameEdit->text().trimmed().isEmpty()) {
        dialogs().warning(kSettingsEmptyEntry);
        trainingNameEdit->setFocus();
        return;
    }
    common::ServiceQuery query{{"codeid", QString::number(kTrainingCourses)},
                               {"codeparent", QStringLiteral("0")},
                               {"codelevel", QStringLiteral("0")}};
    addTrainingFields(query);
    DM->db_insertCodelist(query);
    reloadCodeList();
    refillTraining();
}

// Shared by add and change, so both write the period in the one layout that showTrainingAtRow cuts
// apart: ten characters, '~', ten characters.
void TSetEnvironment::addTrainingFields(common::ServiceQuery &query) const
{
    query
        .add(QStringLiteral("codefvalue"), trainingStart->date().toString(QStringLiteral("yyyy-MM-dd")) +
                                               QLatin1Char('~') +
                                               trainingEnd->date().toString(QStringLiteral("yyyy-MM-dd")))
        .add(QStringLiteral("codesvalue"), trainingNameEdit->text())
        .add(QStringLiteral("codecharged"), trainingPlaceEdit->text())
        .add(QStringLiteral("codeusername"), trainingMemoEdit->text())
        .add(QStringLiteral("churchcode"), glbChurchCode);
}

void TSetEnvironment::changeTraining()
{
    // Read before the question and the refill, while the row is still chosen.
    const int recId = chosenRecId(trainingGrid);
    if (recId == 0)
        return;
    if (!changeConfirmed(trainingNameEdit->text()))
        return;
    common::ServiceQuery query{{"recid", QString::number(recId)}};
    addTrainingFields(query);
    DM->db_updateCodelist(query);
    reloadCodeList();
    refillTraining();
}

void TSetEnvironment::deleteTraining()
{
    const int recId = chosenRecId(trainingGrid);
    if (recId == 0)
        return;
    if (!dialogs().askYesNo(kSettingsDeleteQuestion)) {
        dialogs().information(kSettingsDeleteCancelled, QStringLiteral("삭제 취소"));
        return;
    }
    DM->db_deleteCodelist({{"recid", QString::number(recId)}});
    reloadCodeList();
    refillTraining();
}

} // namespace orvela::membership
