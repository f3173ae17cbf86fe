// The member entry's layout and keyboard order.
#include "EntryWidgets.h"
#include "TFormPersonInput.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

using entry::datePicker;
using entry::lineEdit;
using entry::listBox;
using entry::named;
using entry::withButton;

// Builds the form in dependency order: the controls first, then the captioned rows that place
// them, then the signal connections and the Enter order, which use the finished pointers. It is
// meant to run once for each form, since a second run would create a second set of widgets and
// overwrite the member pointers to the first.
void TFormPersonInput::buildLayout()
{
    setObjectName(QStringLiteral("FormPersonInput"));
    setWindowTitle(QStringLiteral("교적-입력, 교적-삭제"));
    resize(1000, 760);

    // The entry fields are children of this group box, while the action buttons and the family
    // grid are children of the form itself, so disabling or hiding the box affects the fields but
    // not those.
    auto *page = new QGroupBox(QStringLiteral("신앙세대주 정보입력"), this);
    auto *g = new QGridLayout(page);
    memberNumberEdit = lineEdit(page, "Edit1");
    // Read-only stops typing but not setText(), so the program can still fill in the number; the
    // grey background tells the user that it is not an entry field.
    memberNumberEdit->setReadOnly(true);
    memberNumberEdit->setStyleSheet(QStringLiteral("background: #eeeeee"));
    nameEdit = lineEdit(page, "Edit2");
    englishNameEdit = lineEdit(page, "engName");
    // The order of the items fixes their indexes, here 0 for 여 and 1 for 남, so code that goes by
    // index rather than by text depends on this order. The same holds for the 음/양 and 미혼/기혼 lists
    // below.
    sexCombo = listBox(page, "ComboBox5", {QStringLiteral("여"), QStringLiteral("남")});
    birthdayPicker = datePicker(page, "DateTimePicker2");
    registrationDatePicker = datePicker(page, "DateTimePicker1");
    lunarSolarCombo = listBox(page, "ComboBox2", {QStringLiteral("음"), QStringLiteral("양")});
    marriageCombo = listBox(page, "ComboBox3", {QStringLiteral("미혼"), QStringLiteral("기혼")});
    officePhoneEdit = lineEdit(page, "MaskEdit4");
    homePhoneEdit = lineEdit(page, "MaskEdit3");
    zipCodeEdit = lineEdit(page, "MaskEdit1");
    zipLookupButton = named(new QPushButton(QStringLiteral("우편번호검색"), page), "speedbutton1");
    // In a dialog, Enter can press an auto-default button; with the flag off, Enter in an entry
    // field cannot set off the ZIP lookup that way.
    zipLookupButton->setAutoDefault(false);
    cellPhoneEdit = lineEdit(page, "MaskEdit5");
    // This list is created without items, as are the office, district, area, department, service
    // department and job lists; they stay empty until something fills them after the layout is
    // built.
    faithGradeCombo = listBox(page, "ComboBox4");
    officeCombo = listBox(page, "ComboBox1");
    addressEdit = lineEdit(page, "Edit3");
    leaderEdit = lineEdit(page, "Edit4");
    leaderPhoneEdit = lineEdit(page, "MaskEdit7");
    districtCombo = listBox(page, "ComboBox6");
    areaCombo = listBox(page, "ComboGuyuk");
    emailEdit = lineEdit(page, "Edit14");
    appointDateEdit = lineEdit(page, "Edit19");
    baptismDateEdit = lineEdit(page, "Edit20");
    baptizingPastorEdit = lineEdit(page, "Edit23");
    departmentCombo = listBox(page, "ComboBox7");
    serviceDepartmentCombo = listBox(page, "ComboBox8");
    schoolEdit = lineEdit(page, "Edit21");
    lastSchoolEdit = lineEdit(page, "Edit24");
    majorEdit = lineEdit(page, "Edit27");
    previousChurchEdit = lineEdit(page, "Edit28");
    jobCombo = listBox(page, "ComboBox9");
    workplaceEdit = lineEdit(page, "Edit29");
    carNumberEdit = lineEdit(page, "Edit30");
    churchEdit = lineEdit(page, "Edit26");
    churchEdit->setReadOnly(true);
    // Held in a member instead of coming from the caption helper below, so that the wording can
    // still be changed once the form is built.
    areaCaption = new QLabel(QStringLiteral("구역"), page);

    // Makes one caption label. A nonzero itemCode also names the label, for example 101 gives
    // "Caption101", so that it can be found later by object name; with the default 0 the label
    // stays unnamed.
    auto caption = [page](const QString &text, int itemCode = 0) {
        auto *label = new QLabel(text, page);
        if (itemCode)
            label->setObjectName(QStringLiteral("Caption%1").arg(itemCode));
        return label;
    };
    // The position in the list is the grid row, so an entry inserted here moves all those after it
    // down by one. The 17 entries take rows 0 to 16.
    const QList<std::pair<QLabel *, QWidget *>> left = {
        {caption(QStringLiteral("교인번호")), memberNumberEdit},
        {caption(QStringLiteral("세대주성명")), nameEdit},
        {caption(QStringLiteral("영문성명")), englishNameEdit},
        {caption(QStringLiteral("성별")), sexCombo},
        {caption(QStringLiteral("생년월일")), birthdayPicker},
        {caption(QStringLiteral("음/양")), lunarSolarCombo},
        {caption(QStringLiteral("결혼")), marriageCombo},
        {caption(QStringLiteral("등록일자")), registrationDatePicker},
        {caption(QStringLiteral("신급")), faithGradeCombo},
        {caption(QStringLiteral("직분")), officeCombo},
        {caption(QStringLiteral("교구")), districtCombo},
        {areaCaption, areaCombo},
        {caption(QStringLiteral("집전화")), homePhoneEdit},
        {caption(QStringLiteral("회사전화")), officePhoneEdit},
        {caption(QStringLiteral("휴대폰")), cellPhoneEdit},
        {caption(QStringLiteral("우편번호")), withButton(page, zipCodeEdit, zipLookupButton)},
        {caption(QStringLiteral("주소")), addressEdit},
    };
    const QList<std::pair<QLabel *, QWidget *>> right = {
        {caption(QStringLiteral("Email")), emailEdit},
        {caption(QStringLiteral("인도자")), leaderEdit},
        {caption(QStringLiteral("인도자전화")), leaderPhoneEdit},
        {caption(QStringLiteral("취임일자"), 101), appointDateEdit},
        {caption(QStringLiteral("세례일")), baptismDateEdit},
        {caption(QStringLiteral("세례교역자")), baptizingPastorEdit},
        {caption(QStringLiteral("소속부서"), 102), departmentCombo},
        {caption(QStringLiteral("봉사부서"), 103), serviceDepartmentCombo},
        {caption(QStringLiteral("학력")), schoolEdit},
        {caption(QStringLiteral("최종학교")), lastSchoolEdit},
        {caption(QStringLiteral("전공")), majorEdit},
        {caption(QStringLiteral("이전교회")), previousChurchEdit},
        {caption(QStringLiteral("직업")), jobCombo},
        {caption(QStringLiteral("직장명")), workplaceEdit},
        {caption(QStringLiteral("자동차번호")), carNumberEdit},
        {caption(QStringLiteral("섬기는교회")), churchEdit},
    };
    // Captions go into column 0 and fields into column 1; the district list, eleventh in the list,
    // lands in row 10 with the area list below it in row 11.
    for (int row = 0; row < left.size(); ++row) {
        g->addWidget(left[row].first, row, 0);
        g->addWidget(left[row].second, row, 1);
    }
    // Uses the same rows as the left half but columns 2 and 3, so the e-mail field stands level
    // with the member number. With 16 entries against 17, the last row has nothing on this side.
    for (int row = 0; row < right.size(); ++row) {
        g->addWidget(right[row].first, row, 2);
        g->addWidget(right[row].second, row, 3);
    }

    photoLabel = named(new QLabel(page), "Image1");
    // The fixed size keeps the rows and columns from shifting when pictures of different sizes are
    // shown.
    photoLabel->setFixedSize(150, 200);
    photoLabel->setAlignment(Qt::AlignCenter);
    photoLabel->setFrameShape(QFrame::Box);
    photoButton = named(new QPushButton(QStringLiteral("사진선택"), page), "PhotoPicture");
    photoFolderButton = named(new QPushButton(QStringLiteral("사진폴더"), page), "AdvGlassButton4");
    auto *side = new QVBoxLayout;
    side->addWidget(photoLabel);
    side->addWidget(photoButton);
    side->addWidget(photoFolderButton);
    side->addStretch();
    // Column 4 spans as many rows as the left half has, so the photo and its buttons do not
    // stretch one single row; the stretch added above keeps them at the top.
    g->addLayout(side, 0, 4, int(left.size()), 1);

    newEntryButton = named(new QPushButton(QStringLiteral("새로입력"), this), "BitBtn1");
    registerButton = named(new QPushButton(QStringLiteral("등록"), this), "MoveBtn");
    addFamilyButton = named(new QPushButton(QStringLiteral("가족추가"), this), "AdvToolButton1");
    deleteButton = named(new QPushButton(QStringLiteral("삭제"), this), "BitBtn2");
    closeButton = named(new QPushButton(QStringLiteral("닫기"), this), "AdvToolButton2");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {newEntryButton, registerButton, addFamilyButton, deleteButton})
        buttons->addWidget(button);
    // The stretch takes up the spare width, which pushes the close button to the far end, away
    // from the buttons that act on the member.
    buttons->addStretch();
    buttons->addWidget(closeButton);

    // The five columns must agree with the five header labels set next, and code that fills a row
    // has to keep to the same order: number, name, relation, birthday, registration state.
    familyGrid = named(new QTableWidget(0, 5, this), "FamilyGrid");
    familyGrid->setHorizontalHeaderLabels({QStringLiteral("교인번호"), QStringLiteral("성명"), QStringLiteral("관계"),
                                           QStringLiteral("생년월일"), QStringLiteral("등록상태")});
    // The grid only displays the household; a double click or a key press does not open a cell for
    // editing.
    familyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    familyGrid->verticalHeader()->hide();
    familyGrid->horizontalHeader()->setStretchLastSection(true);
    // Caps the height so that a large household scrolls inside the grid instead of taking room
    // from the entry fields.
    familyGrid->setMaximumHeight(140);

    // Passing the form to the constructor installs this as its layout. A widget holds only one
    // layout, which is another reason not to run this method twice.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("가족"), this));
    layout->addWidget(familyGrid);

    connect(newEntryButton, &QPushButton::clicked, this, &TFormPersonInput::startNewEntry);
    connect(registerButton, &QPushButton::clicked, this, &TFormPersonInput::registerMember);
    connect(addFamilyButton, &QPushButton::clicked, this, &TFormPersonInput::addFamilyToExisting);
    connect(deleteButton, &QPushButton::clicked, this, &TFormPersonInput::deleteMember);
    connect(photoButton, &QPushButton::clicked, this, &TFormPersonInput::choosePhoto);
    connect(photoFolderButton, &QPushButton::clicked, this, &TFormPersonInput::openPhotoFolder);
    connect(zipLookupButton, &QPushButton::clicked, this, &TFormPersonInput::openZipLookup);
    connect(closeButton, &QPushButton::clicked, this, &TFormPersonInput::closeEntry);

    // This order differs from the screen: the sex list follows the name directly, and the English
    // name comes only after marriage. The member number, the registration date and the church are
    // left out. For the ZIP code it holds the edit itself, not the wrapper that also contains the
    // lookup button.
    m_enterOrder = {nameEdit,
                    sexCombo,
                    birthdayPicker,
                    lunarSolarCombo,
                    marriageCombo,
                    englishNameEdit,
                    faithGradeCombo,
                    officeCombo,
                    districtCombo,
                    areaCombo,
                    homePhoneEdit,
                    officePhoneEdit,
                    cellPhoneEdit,
                    zipCodeEdit,
                    addressEdit,
                    emailEdit,
                    leaderEdit,
                    leaderPhoneEdit,
                    appointDateEdit,
                    baptismDateEdit,
                    baptizingPastorEdit,
                    departmentCombo,
                    serviceDepartmentCombo,
                    schoolEdit,
                    lastSchoolEdit,
                    majorEdit,
                    previousChurchEdit,
                    jobCombo,
                    workplaceEdit,
                    carNumberEdit};
    // From here on eventFilter() receives the events of these widgets before the widgets do. The
    // loop must stay after the creation of all the controls, since it calls through each pointer.
    for (QWidget *w : m_enterOrder)
        w->installEventFilter(this);
}

} // namespace orvela::membership
