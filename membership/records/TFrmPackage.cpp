// The batch form's layout: the pages with their value controls and the shared target list.
#include "TFrmPackage.h"

#include "RecordFormSupport.h"
#include "RecordWindowPlacement.h"
#include "ScreenRegistry.h"
#include "ShellFormats.h"
#include "SideTabWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// Indexed by Page in buildLayout, so the order must follow the enum: entry 0 names Parish, entry 5
// DistrictMove and entry 6 State. A page added to the enum needs its title at the same position
// here.
const char *const kPageTitles[TFrmPackage::PageCount] = {"교구, 구역", "소속부서", "봉사부서", "직분",
                                                         "신급",       "교구",     "등록상태"};

// These texts are both what the user sees and what is sent: FormShow puts them into stateCombo and
// sendFor passes the chosen text on as "state". Rewording one changes the value that goes to the
// server.
const QStringList kStates = {QStringLiteral("타교회출석"), QStringLiteral("사망"),     QStringLiteral("이사"),
                             QStringLiteral("이주"),       QStringLiteral("장기결석"), QStringLiteral("미등록"),
                             QStringLiteral("헌금기관"),   QStringLiteral("교인")};

// The prompt shows only while the current index is -1, the same index chosenValue reads as nothing
// chosen. FormShow therefore puts the lists back to -1 after filling them.
QComboBox *promptList(QWidget *parent, const char *name, const QString &prompt)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setPlaceholderText(prompt);
    list->setMinimumWidth(180);
    return list;
}

// Displays dates in kDateFormat, the format sendFor also uses when it turns the chosen date into
// text, so the user sees the date as it is sent.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(kDateFormat);
    return edit;
}

} // namespace

// Builds the controls but loads no code lists. Those are filled by FormShow, which showEvent calls
// when the form is shown.
TFrmPackage::TFrmPackage(QWidget *owner) : QDialog(owner)
{
    placeOverOwnerOnOpen(*this);
    setObjectName(QStringLiteral("FrmPackage"));
    // Named as the menu command that opens it.
    setWindowTitle(QStringLiteral("성도 정보 일괄 수정"));
    buildLayout();
    resize(1100, 620);
}

// Hands keptForm a maker that runs when a form has to be created. WA_DeleteOnClose frees the form
// on closing, so a caller must not hold on to the returned reference after that.
TFrmPackage &TFrmPackage::showModal(QWidget *owner)
{
    TFrmPackage &form = keptForm<TFrmPackage>(owner, [owner] {
        auto *made = new TFrmPackage(owner);
        made->setAttribute(Qt::WA_DeleteOnClose);
        made->setWindowModality(Qt::ApplicationModal);
        return made;
    });
    // open() keeps the caller's event loop going; the form is modal all the same.
    form.open();
    // A form that is already visible gets no new show event from open(), so its choices stay;
    // these two calls then bring it to the front.
    form.raise();
    form.activateWindow();
    return form;
}

// The pages are built first because buildPage and buildValues create the controls that the
// connections at the end use. Connecting earlier would pass null pointers.
void TFrmPackage::buildLayout()
{
    pages = new SideTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl"));
    for (int page = 0; page < PageCount; ++page)
        pages->addTab(buildPage(Page(page)), QString::fromUtf8(kPageTitles[page]));

    // The six columns are addressed by position through TargetColumn in the apply code:
    // appendTarget writes them and targets() reads them back. Header, enum and cell order must
    // change together.
    targetGrid = new QTableWidget(0, 6, this);
    targetGrid->setObjectName(QStringLiteral("TargetGrid"));
    targetGrid->setHorizontalHeaderLabels({QStringLiteral("교번"), QStringLiteral("교인성명"), QStringLiteral("신급"),
                                           QStringLiteral("직분"), QStringLiteral("교구"), QStringLiteral("구역")});
    // District and area stay with the row for the rights check; the list shows the four columns.
    targetGrid->setColumnHidden(4, true);
    targetGrid->setColumnHidden(5, true);
    // The cells are the only store of the targets, so an edited cell would change the member
    // number or the district that apply works with.
    targetGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    targetGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    targetGrid->verticalHeader()->hide();
    targetGrid->horizontalHeader()->setStretchLastSection(true);

    auto *targetBox = new QGroupBox(QStringLiteral("일괄 작업 대상"), this);
    auto *targetLayout = new QVBoxLayout(targetBox);
    targetLayout->addWidget(targetGrid);

    auto *title = new QLabel(QStringLiteral("성도 일괄 등록 작업"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    auto *body = new QHBoxLayout;
    body->addWidget(pages, 3);
    body->addWidget(targetBox, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    // The group follows the check box only when its state changes, which is why FormShow also sets
    // the starting state itself.
    connect(recordDateCheck, &QCheckBox::toggled, recordGroup, &QWidget::setEnabled);
    connect(baptizerEdit, &QLineEdit::returnPressed, this, [this] { searchMember(FaithGrade); });
    // activated fires on a user's choice only. The setCurrentIndex(-1) calls in FormShow and
    // clearTargets therefore raise no rights warning, which currentIndexChanged would do.
    connect(oldDistrictCombo, &QComboBox::activated, this, [this] { checkOldDistrict(); });
    // The result is dropped here because this is only an early warning; moveDistrict runs the same
    // check again before it sends anything.
    connect(oldDistrictButton, &QPushButton::clicked, this, [this] { checkOldDistrict(); });
    // Enter in a search box searches through its own handler; a dialog's default button would
    // run the search a second time, with the box already emptied, and offer every member.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

// Builds one page from top to bottom: the member search, the page's value controls, then the
// result label with the clear and apply buttons. The control arrays are indexed by page, so
// handlers find their own page's controls through the captured page number.
QWidget *TFrmPackage::buildPage(Page page)
{
    auto *widget = new QWidget(pages);
    auto *v = new QVBoxLayout(widget);
    // A district move works on a whole district and needs no member search.
    // searchEdits[DistrictMove] thus stays null, and code that walks searchEdits must test each
    // entry.
    if (page != DistrictMove) {
        auto *searchBox = new QGroupBox(QStringLiteral("대상검색"), widget);
        auto *row = new QHBoxLayout(searchBox);
        searchEdits[page] = new QLineEdit(searchBox);
        searchEdits[page]->setObjectName(QStringLiteral("SearchEdit%1").arg(page));
        searchEdits[page]->setPlaceholderText(QStringLiteral("성명"));
        auto *searchButton = new QPushButton(QStringLiteral("추가"), searchBox);
        searchButton->setObjectName(QStringLiteral("SearchButton%1").arg(page));
        row->addWidget(searchEdits[page], 1);
        row->addWidget(searchButton);
        v->addWidget(searchBox);
        connect(searchEdits[page], &QLineEdit::returnPressed, this, [this, page] { searchMember(page); });
        connect(searchButton, &QPushButton::clicked, this, [this, page] { searchMember(page); });
    }
    v->addWidget(buildValues(page, widget));

    // Label and buttons are made for every page, DistrictMove included, so clearTargets can walk
    // resultLabels without a null test.
    resultLabels[page] = new QLabel(QStringLiteral("결과"), widget);
    resultLabels[page]->setObjectName(QStringLiteral("ResultLabel%1").arg(page));
    resultLabels[page]->setWordWrap(true);
    clearButtons[page] = new QPushButton(QStringLiteral("목록지우기"), widget);
    clearButtons[page]->setObjectName(QStringLiteral("ClearButton%1").arg(page));
    applyButtons[page] = new QPushButton(QStringLiteral("일괄적용"), widget);
    applyButtons[page]->setObjectName(QStringLiteral("ApplyButton%1").arg(page));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(resultLabels[page], 1);
    buttons->addWidget(clearButtons[page]);
    buttons->addWidget(applyButtons[page]);
    v->addStretch();
    v->addLayout(buttons);
    connect(clearButtons[page], &QPushButton::clicked, this, &TFrmPackage::clearTargets);
    // The split matters because sendFor has no request for DistrictMove: moveDistrict sends one
    // request for the district, while apply sends one per listed member.
    connect(applyButtons[page], &QPushButton::clicked, this,
            [this, page] { page == DistrictMove ? moveDistrict() : apply(page); });
    return widget;
}

// Each case fills the member pointers of its own page. Because buildLayout runs through all pages
// once, these pointers are set before the connections, FormShow or a button handler uses them.
QWidget *TFrmPackage::buildValues(Page page, QWidget *parent)
{
    auto *box = new QGroupBox(QStringLiteral("변경할 값"), parent);
    auto *form = new QFormLayout(box);
    switch (page) {
    case Parish:
        districtCombo = promptList(box, "DistrictCombo", QStringLiteral("교구선택"));
        areaCombo = promptList(box, "AreaCombo", QStringLiteral("구역선택"));
        form->addRow(QStringLiteral("교구"), districtCombo);
        form->addRow(QStringLiteral("구역"), areaCombo);
        break;
    case Department:
        departmentCombo = promptList(box, "DepartmentCombo", QStringLiteral("소속부서선택"));
        form->addRow(QStringLiteral("소속부서"), departmentCombo);
        break;
    case ServiceDepartment:
        serviceCombo = promptList(box, "ServiceCombo", QStringLiteral("봉사부서선택"));
        serviceStartEdit = dateEdit(box, "ServiceStartDate");
        serviceNotesEdit = new QLineEdit(box);
        serviceNotesEdit->setObjectName(QStringLiteral("ServiceNotesEdit"));
        form->addRow(QStringLiteral("봉사부서"), serviceCombo);
        form->addRow(QStringLiteral("시작일"), serviceStartEdit);
        form->addRow(QStringLiteral("관련사항"), serviceNotesEdit);
        break;
    case Office:
        officeCombo = promptList(box, "OfficeCombo", QStringLiteral("직분선택"));
        form->addRow(QStringLiteral("직분"), officeCombo);
        break;
    case FaithGrade: {
        faithGradeCombo = promptList(box, "FaithGradeCombo", QStringLiteral("신급구분선택"));
        // The check box belongs to the outer box, not to recordGroup. Inside the group it would be
        // disabled along with it and could never be ticked again.
        recordDateCheck = new QCheckBox(QStringLiteral("일자 기록"), box);
        recordDateCheck->setObjectName(QStringLiteral("RecordDateCheck"));
        recordGroup = new QGroupBox(box);
        recordGroup->setObjectName(QStringLiteral("RecordGroup"));
        recordKindCombo = promptList(recordGroup, "RecordKindCombo", QString());
        // The kinds are fixed and filled here, not in FormShow, which only clears the choice. When
        // the check box is ticked, apply refuses to run until one is chosen.
        recordKindCombo->addItems(
            {QStringLiteral("유아세례"), QStringLiteral("학습"), QStringLiteral("세례"), QStringLiteral("입교")});
        baptizerEdit = new QLineEdit(recordGroup);
        baptizerEdit->setObjectName(QStringLiteral("BaptizerEdit"));
        recordDateEdit = dateEdit(recordGroup, "RecordDate");
        auto *record = new QFormLayout(recordGroup);
        record->addRow(QStringLiteral("기록구분"), recordKindCombo);
        record->addRow(QStringLiteral("세례자"), baptizerEdit);
        record->addRow(QStringLiteral("일자"), recordDateEdit);
        form->addRow(QStringLiteral("신급"), faithGradeCombo);
        form->addRow(recordDateCheck);
        form->addRow(recordGroup);
        break;
    }
    // Both lists hold the same districts. The old one is read by checkOldDistrict and
    // moveDistrict, the new one by chosenValue.
    case DistrictMove: {
        oldDistrictCombo = promptList(box, "OldDistrictCombo", QStringLiteral("교구선택"));
        newDistrictCombo = promptList(box, "NewDistrictCombo", QStringLiteral("교구선택"));
        oldDistrictButton = new QPushButton(QStringLiteral("대상 교구"), box);
        oldDistrictButton->setObjectName(QStringLiteral("OldDistrictButton"));
        auto *old = new QHBoxLayout;
        old->addWidget(oldDistrictCombo, 1);
        old->addWidget(oldDistrictButton);
        form->addRow(QStringLiteral("변경 전 교구"), old);
        form->addRow(QStringLiteral("변경 후 교구"), newDistrictCombo);
        break;
    }
    case State:
        stateCombo = promptList(box, "StateCombo", QStringLiteral("등록상태 선택"));
        form->addRow(QStringLiteral("등록상태"), stateCombo);
        break;
    // PageCount is the number of pages and not a page; it is listed so that the switch names every
    // enum value.
    case PageCount:
        break;
    }
    return box;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Resetting the form then would throw away choices the user has already made.
void TFrmPackage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Prepares the form for a new round: first page, fresh code lists with nothing chosen, empty
// search boxes, today's dates. The rows of the target list are left alone, and m_iG1 is taken from
// them.
void TFrmPackage::FormShow()
{
    m_iG1 = targetGrid->rowCount();
    pages->setCurrentIndex(0);
    // The district codes go into three separate lists, one on the Parish page and two on the
    // DistrictMove page. stateCombo is missing because its entries come from kStates and not from
    // a code category.
    const std::pair<QComboBox *, int> lists[] = {
        {districtCombo, codes::kDistricts},     {areaCombo, codes::kAreas},
        {departmentCombo, codes::kDepartments}, {serviceCombo, codes::kServiceDepartments},
        {officeCombo, codes::kOffices},         {faithGradeCombo, codes::kFaithGrades},
        {oldDistrictCombo, codes::kDistricts},  {newDistrictCombo, codes::kDistricts}};
    for (const auto &[list, category] : lists) {
        refillList(list, category);
        // Without this a list could open with an entry already current, and apply would take it as
        // the user's choice.
        list->setCurrentIndex(-1);
    }
    stateCombo->clear();
    stateCombo->addItems(kStates);
    stateCombo->setCurrentIndex(-1);
    for (QLineEdit *edit : searchEdits)
        if (edit)
            edit->clear();
    recordDateCheck->setChecked(false);
    // Needed beside the line above: setChecked(false) on a box that is already unticked emits no
    // toggled signal, so on the first show the group would stay enabled.
    recordGroup->setEnabled(false);
    recordKindCombo->setCurrentIndex(-1);
    serviceStartEdit->setDate(QDate::currentDate());
    recordDateEdit->setDate(QDate::currentDate());
}

} // namespace orvela::membership
