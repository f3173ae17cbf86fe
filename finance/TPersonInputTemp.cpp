/*
 * Modal-style entry form that collects a date and three text fields, pairs them with a number from
 * the data module and hands the result over as one TemporaryMember. Widgets are built once in the
 * constructor, while the values are reset on each show event, so a reused dialog starts blank with
 * a newly requested number. Saving ends in accept() and closing in reject(), which lets the caller
 * tell the two apart.
 */
#include "TPersonInputTemp.h"

#include "Dialogs.h"
#include "FinanceDataModule.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    Edit4 = edit(QStringLiteral("Edit4"));
    // Read-only because the number comes from the data module in FormShow and is parsed back from
    // this text on saving.
    Edit4->setReadOnly(true);
    DateTimePicker1 = new QDateEdit(group);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Edit1 = edit(QStringLiteral("Edit1"));
    Edit2 = edit(QStringLiteral("Edit2"));
    Edit3 = edit(QStringLiteral("Edit3"));
    form->addRow(QStringLiteral("기관(교인)번호"), Edit4);
    form->addRow(QStringLiteral("등 록 일 자"), DateTimePicker1);
    form->addRow(QStringLiteral("성         명"), Edit1);
    form->addRow(QStringLiteral("교         구"), Edit2);
    form->addRow(QStringLiteral("구         역"), Edit3);

    BitBtn3 = new QPushButton(QStringLiteral("저장"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("입력을 저장합니다."));
    // QDialog lets Return in a line edit click an auto-default button. Turning that off on both
    // buttons leaves Return free to step through the fields; otherwise pressing it in Edit1 could
    // trigger a save attempt or close the dialog.
    BitBtn3->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(close);
    layout->addWidget(heading);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Return walks Edit1, Edit2, Edit3 and then the save button, moving focus without saving.
    connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, Edit3, [this] { Edit3->setFocus(); });
    connect(Edit3, &QLineEdit::returnPressed, BitBtn3, [this] { BitBtn3->setFocus(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TPersonInputTemp::BitBtn3Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TPersonInputTemp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TPersonInputTemp::FormShow()
{
    DateTimePicker1->setDate(QDate::currentDate());
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Edit1->setFocus();
    // Requested on showing, not on saving, so the user sees the number that will be stored.
    Edit4->setText(QString::number(m_dm.nextMemberNumber()));
}

void TPersonInputTemp::BitBtn3Click()
{
    // Trimming applies to the test only: three spaces count as missing, but " A " passes and is
    // stored with its spaces. A failed check keeps the dialog open with the input intact.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty() || Edit3->text().trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("누락된 항목이 있습니다."), QStringLiteral("추가 취소"));
        return;
    }
    TemporaryMember member;
    // toInt() gives 0 if the text is not a valid int.
    member.perNum = Edit4->text().toInt();
    member.name = Edit1->text();
    member.registDay = DateTimePicker1->date();
    member.kyogu = Edit2->text();
    member.guyuk = Edit3->text();
    m_dm.insertTemporaryMember(member);
    accept();
}

} // namespace orvela::finance
