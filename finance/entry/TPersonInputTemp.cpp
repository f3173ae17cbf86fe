/*
 * Takes the details of a temporary member or organisation and inserts them under a free member
 * number. Showing the dialog runs FormShow, which empties the boxes and proposes a number;
 * saveTemporaryMember then starts from the number in that box, so FormShow has to come first.
 * Saving ends in accept only once the row is stored. A missing entry gives a warning and a failed
 * insert throws, and both leave the dialog open with the typed text.
 */
#include "TPersonInputTemp.h"

#include "Database.h"
#include "Dialogs.h"
#include "FinanceDataModule.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvela::finance
{

TPersonInputTemp::TPersonInputTemp(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    buildLayout();
}

void TPersonInputTemp::buildLayout()
{
    setObjectName(QStringLiteral("PersonInputTemp"));
    setWindowTitle(QStringLiteral("임시성도 및 헌금기관 입력"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("임시성도 및 헌금기관 입력"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    auto *group = new QGroupBox(this);
    group->setToolTip(QStringLiteral("모든 사항을 입력하여야 합니다."));
    auto *form = new QFormLayout(group);
    const auto edit = [&](const QString &name) {
        auto *box = new QLineEdit(group);
        box->setObjectName(name);
        return box;
    };
    m_numberEdit = edit(QStringLiteral("Edit4"));
    // The number comes from the database, and saving reads it back from this box, so the user
    // can't edit it.
    m_numberEdit->setReadOnly(true);
    m_registerDateEdit = new QDateEdit(group);
    m_registerDateEdit->setObjectName(QStringLiteral("DateTimePicker1"));
    m_registerDateEdit->setCalendarPopup(true);
    m_registerDateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_nameEdit = edit(QStringLiteral("Edit1"));
    m_districtEdit = edit(QStringLiteral("Edit2"));
    m_areaEdit = edit(QStringLiteral("Edit3"));
    form->addRow(QStringLiteral("기관(교인)번호"), m_numberEdit);
    form->addRow(QStringLiteral("등 록 일 자"), m_registerDateEdit);
    form->addRow(QStringLiteral("성         명"), m_nameEdit);
    form->addRow(QStringLiteral("교         구"), m_districtEdit);
    form->addRow(QStringLiteral("구         역"), m_areaEdit);

    m_saveButton = new QPushButton(QStringLiteral("저장"), this);
    m_saveButton->setObjectName(QStringLiteral("BitBtn3"));
    m_saveButton->setToolTip(QStringLiteral("입력을 저장합니다."));
    // Keeps Enter in a line edit from pressing the button, as Enter is used below to step through
    // the boxes.
    m_saveButton->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(close);
    layout->addWidget(heading);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Enter walks from name to district to area and then to the save button, which only gets the
    // focus and isn't pressed.
    connect(m_nameEdit, &QLineEdit::returnPressed, m_districtEdit, [this] { m_districtEdit->setFocus(); });
    connect(m_districtEdit, &QLineEdit::returnPressed, m_areaEdit, [this] { m_areaEdit->setFocus(); });
    connect(m_areaEdit, &QLineEdit::returnPressed, m_saveButton, [this] { m_saveButton->setFocus(); });
    // saveTemporaryMember can throw, and an exception must not leave a slot and pass through Qt's
    // event loop, so it is caught here.
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { withProgramErrorMessage([this] { saveTemporaryMember(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TPersonInputTemp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        withProgramErrorMessage([this] { FormShow(); });
}

// The number box is emptied before the query, so if nextMemberNumber throws, the number of an
// earlier entry doesn't remain on screen.
void TPersonInputTemp::FormShow()
{
    m_registerDateEdit->setDate(QDate::currentDate());
    m_nameEdit->clear();
    m_districtEdit->clear();
    m_areaEdit->clear();
    m_numberEdit->clear();
    m_nameEdit->setFocus();
    m_numberEdit->setText(QString::number(m_dm.nextMemberNumber()));
}

void TPersonInputTemp::saveTemporaryMember()
{
    // Trimming serves this check only, so a box holding just spaces counts as missing. The text is
    // handed to insertTemporaryMember as typed.
    if (m_nameEdit->text().trimmed().isEmpty() || m_districtEdit->text().trimmed().isEmpty() ||
        m_areaEdit->text().trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("누락된 항목이 있습니다."), QStringLiteral("추가 취소"));
        return;
    }
    TemporaryMember member;
    member.perNum = m_numberEdit->text().toInt();
    member.name = m_nameEdit->text();
    member.registDay = m_registerDateEdit->date();
    member.kyogu = m_districtEdit->text();
    member.guyuk = m_areaEdit->text();
    // The loop may change member.perNum; the first number is kept to decide at the end whether the
    // user must be told.
    const int proposed = member.perNum;
    // The membership client may give the proposed number to a member while this screen is open;
    // the next free number is taken then, a few times at most.
    constexpr int kAttempts = 5;
    bool saved = false;
    // The first attempt uses the number on screen. A false result leads to another attempt with a
    // newly read number: if 120 is proposed but taken, the second attempt may save under 121. An
    // exception from the insert ends the loop at once.
    for (int attempt = 0; attempt < kAttempts && !saved; ++attempt) {
        if (attempt > 0)
            member.perNum = m_dm.nextMemberNumber();
        saved = m_dm.insertTemporaryMember(member);
    }
    // Reached after five refused numbers; the message names the last one tried.
    if (!saved)
        throw DatabaseError(QStringLiteral("기관(교인)번호 %1을(를) 저장하지 못했습니다.").arg(member.perNum));
    // Shows the number really stored before the message appears and the dialog closes.
    m_numberEdit->setText(QString::number(member.perNum));
    if (member.perNum != proposed)
        dialogs().information(QStringLiteral("기관(교인)번호 %1은(는) 이미 사용 중이어서 %2번으로 저장했습니다.")
                                  .arg(proposed)
                                  .arg(member.perNum));
    accept();
}

} // namespace orvela::finance
