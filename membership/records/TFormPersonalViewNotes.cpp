// The member view's notes on the member, and the church's own names for four field captions.
#include "TFormPersonalView.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "MemberSaveRules.h"
#include "TMainForm.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace orvela::membership
{

namespace
{
// The text noteIdLabel holds while no note is chosen. changeNote and deleteNote compare the label
// with it and return before asking or sending anything, so neither request goes out without a real
// record number.
const QString kNoNoteChosen = QStringLiteral("xxx");
}

// Reads the notes of the number in memberNumberEdit and rebuilds the grid from them. The three
// writes below call it after an accepted answer, so the grid shows stored rows, not the typed
// text.
void TFormPersonalView::reloadNotes()
{
    // A note chosen before belongs to the rows that are gone now (or to another member).
    noteIdLabel->setText(kNoNoteChosen);
    changeNoteButton->setEnabled(false);
    deleteNoteButton->setEnabled(false);
    ClientDataset notes;
    notes.setFields({textField(QStringLiteral("recid"), 25), textField(QStringLiteral("recorddate"), 25),
                     textField(QStringLiteral("etc"), 50), textField(QStringLiteral("completed"), 25)});
    int count = 0;
    try {
        // With no member searched no request is made, and the count of 0 empties the grid.
        count = IsPersonSearched() ? DM->db_getPersonMemobyID(memberNumberEdit->text().trimmed(), notes) : 0;
    } catch (const std::exception &) {
        // A failed read shows as an empty grid, the same as a member without notes.
        count = 0;
    }
    // With sorting on, QTableWidget may move a row as soon as its sort cell is set, and the rest
    // of that row's cells would land in another row.
    notesGrid->setSortingEnabled(false);
    notesGrid->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        notes.moveTo(row);
        // The field order fixes the columns: 0 recid, 1 recorddate, 2 etc, 3 completed. chooseNote
        // reads cells 0, 2 and 3 by position, so a change here must be made there too.
        int c = 0;
        for (const char *field : {"recid", "recorddate", "etc", "completed"})
            notesGrid->setItem(row, c++, new QTableWidgetItem(notes.text(QLatin1String(field))));
    }
}

// Copies the row into the editor and enables the two buttons that need a chosen note. The record
// number goes into noteIdLabel, from where changeNote and deleteNote take it.
void TFormPersonalView::chooseNote(int row)
{
    if (row < 0 || row >= notesGrid->rowCount())
        return;
    noteIdLabel->setText(notesGrid->item(row, 0)->text());
    noteEdit->setText(notesGrid->item(row, 2)->text());
    noteStateCombo->setCurrentText(notesGrid->item(row, 3)->text());
    changeNoteButton->setEnabled(true);
    deleteNoteButton->setEnabled(true);
}

// Common end of the three note writes. On false the caller returns before its success message and
// the reload, so the typed text and the chosen note stay for another try.
bool TFormPersonalView::noteWriteAccepted(const QString &answer)
{
    if (isAcceptedAnswer(answer))
        return true;
    dialogs().warning(refusedWriteMessage(answer));
    return false;
}

void TFormPersonalView::addNote()
{
    if (!IsPersonSearched()) {
        dialogs().information(QStringLiteral("성도를 먼저 검색하시기 바랍니다."));
        return;
    }
    if (noteEdit->text().isEmpty()) {
        dialogs().warning(QStringLiteral("내용을 입력하시기 바랍니다."));
        return;
    }
    // The number is trimmed just as reloadNotes trims it, so the new note is looked up under the
    // same number it was stored with.
    const QString answer =
        DM->db_ExecuteTable(QStringLiteral("PersonMemoInsert.php"), {{"etc", noteEdit->text()},
                                                                     {"per_num", memberNumberEdit->text().trimmed()},
                                                                     {"completed", noteStateCombo->currentText()},
                                                                     {"churchcode", glbChurchCode}});
    if (!noteWriteAccepted(answer))
        return;
    dialogs().information(QStringLiteral("정상적으로 생성되었습니다."));
    reloadNotes();
}

void TFormPersonalView::changeNote()
{
    if (noteIdLabel->text() == kNoNoteChosen)
        return;
    if (noteEdit->text().isEmpty()) {
        dialogs().warning(QStringLiteral("내용을 입력하시기 바랍니다."));
        return;
    }
    // The record number alone names the note here; the member number is not sent.
    const QString answer =
        DM->db_ExecuteTable(QStringLiteral("PersonMemoUpdate.php"), {{"etc", noteEdit->text()},
                                                                     {"completed", noteStateCombo->currentText()},
                                                                     {"recid", noteIdLabel->text()},
                                                                     {"churchcode", glbChurchCode}});
    if (!noteWriteAccepted(answer))
        return;
    dialogs().information(QStringLiteral("정상적으로 변경되었습니다."));
    reloadNotes();
}

void TFormPersonalView::deleteNote()
{
    if (noteIdLabel->text() == kNoNoteChosen)
        return;
    if (!dialogs().askYesNo(QStringLiteral("선택한 메모를 삭제하시겠습니까?")))
        return;
    const QString answer =
        DM->db_ExecuteTable(QStringLiteral("PersonMemoDelete.php"), {{"recid", noteIdLabel->text()}});
    if (!noteWriteAccepted(answer))
        return;
    dialogs().information(QStringLiteral("정상적으로 삭제되었습니다."));
    reloadNotes();
}

// Gives the label a right-click menu with one entry. The item code is captured by value, so each
// label renames its own code.
void TFormPersonalView::offerCaptionRename(QLabel *label, int itemCode)
{
    // Qt emits customContextMenuRequested only under this policy.
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(label, &QLabel::customContextMenuRequested, this, [this, label, itemCode](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("항목명변경"), this, [this, itemCode] { renameCaption(itemCode); });
        // The signal gives the point in label coordinates, while exec wants screen coordinates.
        // exec returns once the menu is closed, so a local menu lives long enough.
        menu.exec(label->mapToGlobal(at));
    });
}

// Asks for a name, has it stored, reloads the code list and takes the label's text from that list
// instead of from the typed name.
void TFormPersonalView::renameCaption(int itemCode)
{
    // captionPrompt, when set, answers in place of the input dialog.
    const auto ask = captionPrompt ? captionPrompt : [this](const QString &title, const QString &prompt) {
        return QInputDialog::getText(this, title, prompt);
    };
    // A cancelled input dialog returns an empty string, so cancelling and entering blanks both end
    // without a write.
    const QString name = ask(QStringLiteral("항목변경"), QStringLiteral("변경항목명")).trimmed();
    if (name.isEmpty() || !MainForm)
        return;
    QString answer;
    try {
        MainForm->CheckItemCode(itemCode, name, &answer);
    } catch (const std::exception &) {
        // An exception becomes an empty answer, so it goes through the same acceptance test as a
        // reply.
        answer.clear();
    }
    if (!isAcceptedAnswer(answer)) {
        dialogs().warning(refusedWriteMessage(answer));
        return;
    }
    // The code list in memory is what every screen reads its captions from.
    try {
        // The name is already stored at this point, so a failed reload is passed over and the
        // label shows what the list in memory gives.
        MainForm->GetCodeListFromServer();
    } catch (const std::exception &) {
    }
    if (QLabel *label = captionLabel(itemCode))
        label->setText(MainForm->GetItemCode(itemCode));
}

} // namespace orvela::membership
