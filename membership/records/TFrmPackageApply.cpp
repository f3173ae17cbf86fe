// The batch form's work: collecting members, applying a page's value to each, moving a district.
#include "TFrmPackage.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "MemberSaveRules.h"
#include "RecordFormSupport.h"
#include "Rights.h"
#include "ShellFormats.h"
#include "TSearchedList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace orvela::membership
{

namespace
{

// Column positions in targetGrid, in the order of the header labels and of the cells array in
// appendTarget. The last two columns are hidden but still read for the rights checks.
enum TargetColumn { NumberColumn, NameColumn, FaithGradeColumn, OfficeColumn, DistrictColumn, AreaColumn };

// One right governs the whole form: it is checked when a member is added, again for each member at
// apply, and for the old district before a move.
const QString kChangeRight = QStringLiteral("교적-수정");

// A member with name A and number 17 becomes "A(17)", which tells members of the same name apart
// in the report.
QString memberLine(const TFrmPackage::Target &target)
{
    return target.name + QStringLiteral("(") + target.perNum + QStringLiteral(")");
}

} // namespace

// Rebuilds the list from the grid on each call, as no second copy of the targets is kept. A
// missing cell reads as empty text, and apply passes over rows without a member number.
QList<TFrmPackage::Target> TFrmPackage::targets() const
{
    QList<Target> all;
    for (int row = 0; row < targetGrid->rowCount(); ++row) {
        auto cell = [this, row](int column) {
            const QTableWidgetItem *item = targetGrid->item(row, column);
            return item ? item->text() : QString();
        };
        // The values follow the field order of Target, not the column order: faith grade and
        // office are shown in the grid but are not part of a target.
        all << Target{cell(NumberColumn), cell(NameColumn), cell(DistrictColumn), cell(AreaColumn)};
    }
    return all;
}

// Looks the name up, lets the user pick, reads the picked member again by number, checks the right
// and only then adds the row. Each early return leaves the target list and the typed name as they
// were, so the user can correct the name and try again.
void TFrmPackage::searchMember(Page page)
{
    QLineEdit *edit = searchEdits[page];
    if (!edit)
        return;
    // This is the data module's shared dataset, which the district and area view also reads from,
    // so a search replaces the records held there. The second read goes into a local dataset
    // instead.
    ClientDataset &found = DM->cdTmpPerson;
    try {
        if (DM->db_mysql_getPersonInfobyName(edit->text(), 1, found) == 0) {
            dialogs().information(QStringLiteral("해당 성도를 찾을 수 없습니다."));
            return;
        }
    } catch (const std::exception &) {
        return;
    }
    if (!showSearchedList1(found))
        return;
    // The name look-up may answer from the list read at start-up; the member is listed (and his
    // rights checked) as he is stored now, with the changes made since.
    ClientDataset stored;
    try {
        // The record current in found after the pick supplies the number for this read. If nothing
        // comes back, no row is added.
        if (DM->db_mysql_getPersonInfobyID(found.text(QStringLiteral("Per_Num")), stored) == 0)
            return;
    } catch (const std::exception &) {
        return;
    }
    const Target target{stored.text(QStringLiteral("Per_Num")), stored.text(QStringLiteral("Name")),
                        stored.text(QStringLiteral("kyogu")), stored.text(QStringLiteral("guyuk"))};
    if (!userMay(kChangeRight, target.kyogu, target.guyuk)) {
        dialogs().warning(kRefusalNoSettingRight);
        return;
    }
    appendTarget(target, stored.text(QStringLiteral("singub")), stored.text(QStringLiteral("jikbun")));
    // The target list is shared by the pages, so the boxes are emptied on all of them and not just
    // on the page searched. The entry for DistrictMove is null.
    for (QLineEdit *search : searchEdits)
        if (search)
            search->clear();
}

// Writes the six cells in TargetColumn order. The grid takes ownership of the items, and m_iG1 is
// brought in line with the new row count.
void TFrmPackage::appendTarget(const Target &target, const QString &singub, const QString &jikbun)
{
    const int row = targetGrid->rowCount();
    targetGrid->insertRow(row);
    const QString cells[] = {target.perNum, target.name, singub, jikbun, target.kyogu, target.guyuk};
    for (int column = 0; column < int(std::size(cells)); ++column)
        targetGrid->setItem(row, column, new QTableWidgetItem(cells[column]));
    m_iG1 = targetGrid->rowCount();
}

// The array follows the Page order, so DistrictMove, value 5, yields newDistrictCombo. Parish
// yields the district alone; its area is read separately. The page must be a real one, since
// PageCount would index past the end.
QString TFrmPackage::chosenValue(Page page) const
{
    const QComboBox *lists[PageCount] = {districtCombo,   departmentCombo,  serviceCombo, officeCombo,
                                         faithGradeCombo, newDistrictCombo, stateCombo};
    const QComboBox *list = lists[page];
    return list && list->currentIndex() >= 0 ? list->currentText() : QString();
}

// Sends the page's value for one member and returns the server's answer unjudged; apply decides
// with isAcceptedAnswer. Most pages only choose a script and their own fields, then share the
// ending that adds the church code and member number.
QString TFrmPackage::sendFor(Page page, const Target &target)
{
    const QString value = chosenValue(page);
    common::ServiceQuery query;
    QString script;
    switch (page) {
    case Parish:
        script = QStringLiteral("PersonInfoUpdateParish.php");
        query.add(QStringLiteral("kyogu"), value)
            .add(QStringLiteral("guyuk"), areaCombo->currentIndex() >= 0 ? areaCombo->currentText() : QString());
        break;
    case Department:
        script = QStringLiteral("PersonInfoUpdatePart.php");
        query.add(QStringLiteral("part_code"), value);
        break;
    case ServiceDepartment:
        // This page stores a record with a start date and notes through its own call, so it
        // returns here and never reaches the shared ending.
        return DM->db_insertPersonRecord(target.perNum, QStringLiteral("2"), value, QString(),
                                         serviceStartEdit->date().toString(kDateFormat), serviceNotesEdit->text(),
                                         QString());
    case Office:
        script = QStringLiteral("PersonInfoUpdateJikbun.php");
        query.add(QStringLiteral("jikbun"), value);
        break;
    case FaithGrade:
        script = QStringLiteral("PersonInfoUpdateSingub.php");
        query.add(QStringLiteral("singub"), value);
        // Without "일자 기록" the members' baptizer and baptism date stay as they are.
        if (recordDateCheck->isChecked())
            query.add(QStringLiteral("youa_man"), baptizerEdit->text())
                .add(QStringLiteral("youa_day"), recordDateEdit->date().toString(kDateFormat));
        break;
    case State:
        script = QStringLiteral("PersonInfoUpdateState.php");
        query.add(QStringLiteral("state"), value);
        break;
    // Neither value stands for a change to a single member, so nothing is sent and the answer is
    // empty.
    case DistrictMove:
    case PageCount:
        return QString();
    }
    query.add(QStringLiteral("churchcode"), glbChurchCode).add(QStringLiteral("per_num"), target.perNum);
    return DM->db_ExecuteTable(script, query);
}

// Checks the choices before the first request, then handles the members one at a time. A refusal
// or failure for one member does not stop the rest. Of five listed members, with one lacking the
// right and one request failing, done ends at 3 and the other two are named by reportLeftOut.
void TFrmPackage::apply(Page page)
{
    if (page == FaithGrade && recordDateCheck->isChecked() && recordKindCombo->currentIndex() < 0) {
        dialogs().warning(QStringLiteral("일자 기록의 기록구분이 선택되지 않았습니다."));
        return;
    }
    const QList<Target> listed = targets();
    // Applying a value nobody chose would blank that column for every member listed.
    if (!listed.isEmpty() && chosenValue(page).isEmpty()) {
        dialogs().warning(QStringLiteral("변경할 값을 선택하십시요."));
        return;
    }
    // These must be the district and area that sendFor sends for Parish, or the rights check would
    // cover a different destination. On other pages both stay empty and the second check below is
    // skipped.
    const QString newKyogu = page == Parish ? chosenValue(Parish) : QString();
    const QString newGuyuk = page == Parish && areaCombo->currentIndex() >= 0 ? areaCombo->currentText() : QString();
    int done = 0;
    QStringList notAllowed, failed;
    for (const Target &target : listed) {
        // Such a row has no member to address; it counts neither as done nor as left out.
        if (target.perNum.isEmpty())
            continue;
        // Rights bound to a district hold for the member where he is and, when he moves, where he goes.
        if (!userMay(kChangeRight, target.kyogu, target.guyuk) ||
            (page == Parish && !userMay(kChangeRight, newKyogu, newGuyuk))) {
            notAllowed << memberLine(target);
            continue;
        }
        if (isAcceptedAnswer(sendFor(page, target)))
            ++done;
        else
            failed << memberLine(target);
    }
    dialogs().information(page == ServiceDepartment ? QStringLiteral("일괄등록이 완료되었습니다.")
                                                    : QStringLiteral("일괄변경이 완료되었습니다."));
    resultLabels[page]->setText(QStringLiteral("결과 : ") + QString::number(done) +
                                QStringLiteral(" 건의 일괄 등록이 완료되었습니다."));
    reportLeftOut(notAllowed, failed);
}

// Gives one warning with up to two parts, separated by a blank line: members skipped for lack of
// the right, and members whose request was not accepted. With both lists empty no dialog appears.
void TFrmPackage::reportLeftOut(const QStringList &notAllowed, const QStringList &failed)
{
    QStringList parts;
    if (!notAllowed.isEmpty())
        parts << QStringLiteral("변경 권한이 없어 제외된 성도:\r\n") + notAllowed.join(QStringLiteral(", "));
    if (!failed.isEmpty())
        parts << QStringLiteral("변경하지 못한 성도:\r\n") + failed.join(QStringLiteral(", "));
    if (!parts.isEmpty())
        dialogs().warning(parts.join(QStringLiteral("\r\n\r\n")));
}

// The area is passed empty because a move concerns the district as a whole. Used both as an early
// warning when the old district is picked and as the condition for moveDistrict.
bool TFrmPackage::checkOldDistrict()
{
    const QString old = oldDistrictCombo->currentIndex() >= 0 ? oldDistrictCombo->currentText() : QString();
    if (userMay(kChangeRight, old, QString()))
        return true;
    dialogs().warning(kRefusalNoSettingRight);
    return false;
}

// Sends a single request naming the old and new district; the target list plays no part. The right
// is checked again here because the earlier check on choosing a district only warns.
void TFrmPackage::moveDistrict()
{
    if (!checkOldDistrict())
        return;
    const QString old = oldDistrictCombo->currentText();
    const QString moved = chosenValue(DistrictMove);
    const QString answer = DM->db_ExecuteTable(QStringLiteral("PersonInfoUpdateKyogu.php"),
                                               {{"kyogu", moved}, {"Oldkyogu", old}, {"churchcode", glbChurchCode}});
    // An answer that yields no count is shown as 0 in the result label, which is written whether
    // or not the move was accepted.
    const int count = acceptedCount(answer).value_or(0);
    if (isAcceptedAnswer(answer))
        dialogs().information(QStringLiteral("일괄변경이 완료되었습니다."));
    else
        dialogs().warning(refusedWriteMessage(answer));
    resultLabels[DistrictMove]->setText(QStringLiteral("결과 : ") + old + QStringLiteral(" => ") + moved +
                                        QStringLiteral(" 로 ") + QString::number(count) +
                                        QStringLiteral(" 건의 일괄 변경을 완료하였습니다."));
}

// Empties the shared list, the result labels and the search boxes of all pages, whichever page's
// button was used. Of the value lists only the district and area choices are reset; department,
// office, faith grade and state stay chosen.
void TFrmPackage::clearTargets()
{
    m_iG1 = 0;
    targetGrid->setRowCount(0);
    for (QLabel *label : resultLabels)
        label->setText(QStringLiteral("결과"));
    for (QLineEdit *edit : searchEdits)
        if (edit)
            edit->clear();
    for (QComboBox *district : {districtCombo, oldDistrictCombo, newDistrictCombo})
        district->setCurrentIndex(-1);
    areaCombo->setCurrentIndex(-1);
}

} // namespace orvela::membership
