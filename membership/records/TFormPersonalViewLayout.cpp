// The member view's layout: member fields, photo, family grid and the history area.
#include "TFormPersonalView.h"

#include "Dialogs.h"
#include "EntryWidgets.h"
#include "HistoryForms.h"
#include "ListText.h"
#include "TMainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

using entry::withButton;

namespace
{

// Returns the widget with its own type, so making, naming and assigning fit into one expression.
// The name is read as Latin-1, so keep it ASCII; findChild in buildHistoryArea looks buttons up by
// it.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    return named(new QLineEdit(parent), name);
}

// Lists offer their items only; a member's value that is not listed is shown all the same
// (showListText). The district and area lists alone take typed text.
QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *box = named(new QComboBox(parent), name);
    // Called without items the list starts empty; fillListsAndCaptions fills those lists when the
    // view is shown.
    box->addItems(items);
    return box;
}

QComboBox *typedListBox(QWidget *parent, const char *name)
{
    QComboBox *box = listBox(parent, name);
    box->setEditable(true);
    // An editable combo box would by default add typed text to its items on Enter. NoInsert keeps
    // the list to the code entries while the typed text still stands as the current value.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Starts with no rows and takes its column count from the titles, so adding a title adds a column.
// Callers that hide columns by index must be adjusted with it.
QTableWidget *grid(QWidget *parent, const char *name, const QStringList &titles)
{
    auto *table = named(new QTableWidget(0, int(titles.size()), parent), name);
    table->setHorizontalHeaderLabels(titles);
    // The cells are for display; the records behind them are changed through the forms and buttons
    // beside the grid.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    return table;
}

} // namespace

// A nonzero item code makes the caption customizable: code 116 gives the object name "Caption116"
// and an entry in m_captions, through which fillListsAndCaptions later sets the text. A code may
// be used once only, since a second insert would replace the first label.
QLabel *TFormPersonalView::caption(const QString &text, int itemCode)
{
    auto *label = new QLabel(text, this);
    if (itemCode != 0) {
        label->setObjectName(QStringLiteral("Caption%1").arg(itemCode));
        m_captions.insert(itemCode, label);
    }
    return label;
}

// Puts the member fields and the history area into one scrolled column and keeps the hint and the
// close button above it, outside the scroll area, so they stay in sight.
void TFormPersonalView::buildLayout()
{
    setObjectName(QStringLiteral("FormPersonalView"));
    setWindowTitle(QStringLiteral("교적-수정, 교적-조회, 심방관리, 이력관리, 제적관리"));
    resize(1100, 850);

    // Made without a parent because the scroll area takes ownership in setWidget.
    auto *content = new QWidget;
    m_contentLayout = new QVBoxLayout(content);
    m_memberFields = buildMemberFields();
    // The order fixes the layout positions: member fields 0, history area 1, stretch 2.
    // toggleHistoryPlace inserts by these positions, so a widget added before them would shift its
    // target.
    m_contentLayout->addWidget(m_memberFields);
    m_contentLayout->addWidget(buildHistoryArea());
    m_contentLayout->addStretch();

    m_scroll = new QScrollArea(this);
    // Lets the content follow the width of the window instead of staying at its own size hint.
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);

    closeButton = named(new QPushButton(QStringLiteral("닫기"), this), "AdvToolButton2");
    // Because of WA_DeleteOnClose, closing destroys the view instead of hiding it.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("수정을 마치신 후 '정보수정'을 눌러주세요"), this));
    top->addStretch();
    top->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_scroll);
}

// First makes the controls, then pairs them with captions and places them in the grid.
// FormPersonalView's other methods use the control pointers unchecked, so each must be set here
// even when its box stays hidden.
QWidget *TFormPersonalView::buildMemberFields()
{
    auto *box = new QGroupBox(this);
    auto *g = new QGridLayout(box);

    memberNumberEdit = lineEdit(box, "Edit1");
    // The grey background is only a look: the box still takes input, and Enter in it reloads the
    // member by number.
    memberNumberEdit->setStyleSheet(QStringLiteral("background: #eeeeee"));
    memberCodeEdit = lineEdit(box, "Edit7");
    managedNumberEdit = lineEdit(box, "Edit8");
    // The pattern accepts an empty box as well as digits. A validator restrains what is typed, not
    // what setText writes. The box is its parent and deletes it.
    managedNumberEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), managedNumberEdit));
    memberCodeEdit->hide();
    managedNumberEdit->hide();
    nameEdit = lineEdit(box, "Edit2");
    searchNameButton = named(new QPushButton(QStringLiteral("찾기"), box), "cxImage37");
    reloadButton = named(new QPushButton(QStringLiteral("다시읽기"), box), "cxImage7");
    englishNameEdit = lineEdit(box, "engName");
    // District and area accept typed text, so their current text need not be one of the listed
    // entries.
    districtCombo = typedListBox(box, "Combokyogu");
    areaCombo = typedListBox(box, "ComboGuyuk");
    emailEdit = lineEdit(box, "Edit14");
    registrationDateEdit = lineEdit(box, "MaskEdit6");
    sexCombo = listBox(box, "ComboBox5", {QStringLiteral("여"), QStringLiteral("남")});
    birthdayEdit = lineEdit(box, "MaskEdit2");
    ageEdit = lineEdit(box, "Edit9");
    ageEdit->setMaximumWidth(50);
    lunarSolarCombo = listBox(box, "ComboBox2", {QStringLiteral("음"), QStringLiteral("양")});
    marriageCombo = listBox(box, "ComboBox3", {QStringLiteral("미혼"), QStringLiteral("기혼")});
    // Made empty: its items come from the code table in fillListsAndCaptions, as do those of the
    // office, department, service department and job lists.
    faithGradeCombo = listBox(box, "ComboBox4");
    officeCombo = listBox(box, "ComboBox1");
    homePhoneEdit = lineEdit(box, "MaskEdit3");
    officePhoneEdit = lineEdit(box, "MaskEdit4");
    cellPhoneEdit = lineEdit(box, "MaskEdit5");
    zipCodeEdit = lineEdit(box, "MaskEdit1");
    addressEdit = lineEdit(box, "Edit3");
    // Also empty here, but fillListsAndCaptions gives it a fixed set of states rather than code
    // entries.
    stateCombo = listBox(box, "ComboBox13");
    relationCombo = listBox(box, "ComboBox14", familyRelations());
    leaderEdit = lineEdit(box, "Edit4");
    leaderPhoneEdit = lineEdit(box, "MaskEdit7");
    appointDateEdit = lineEdit(box, "Edit6");
    baptismDateEdit = lineEdit(box, "Edit13");
    schoolEdit = lineEdit(box, "Edit21");
    baptizingPastorEdit = lineEdit(box, "Edit23");
    lastSchoolEdit = lineEdit(box, "Edit24");
    departmentCombo = listBox(box, "ComboBox8");
    serviceDepartmentCombo = listBox(box, "ComboBox12");
    servedChurchEdit = lineEdit(box, "Edit26");
    majorEdit = lineEdit(box, "Edit27");
    jobCombo = listBox(box, "ComboBox11");
    carNumberEdit = lineEdit(box, "Edit15");
    previousChurchEdit = lineEdit(box, "Edit28");
    workplaceEdit = lineEdit(box, "Edit29");
    memoEdit = named(new QPlainTextEdit(box), "Memo1");
    memoEdit->setMaximumHeight(70);
    familyCodeEdit = lineEdit(box, "Edit10");
    // Holds the code as stored, apart from the readable one in familyCodeEdit; FillFamilyAdd
    // passes this one on.
    storedFamilyCodeEdit = lineEdit(box, "Edit12");
    storedFamilyCodeEdit->hide();
    districtLeaderCheck = named(new QCheckBox(QStringLiteral("교구장"), box), "CheckBox2");
    // A starting text only; fillListsAndCaptions rebuilds it from the word for item 115.
    areaLeaderCheck = named(new QCheckBox(QStringLiteral("구역장"), box), "CheckBox3");
    anniversariesEdit = named(new QPlainTextEdit(box), "Memo2");
    anniversariesEdit->setReadOnly(true);
    anniversariesEdit->setMaximumHeight(70);

    photoLabel = named(new QLabel(box), "umDBImage1");
    photoLabel->setFixedSize(150, 200);
    photoLabel->setAlignment(Qt::AlignCenter);
    changePhotoButton = named(new QPushButton(QStringLiteral("사진변경"), box), "LoadFaceImage");
    photoFolderButton = named(new QPushButton(QStringLiteral("사진폴더"), box), "BitBtn2");
    zipLookupButton = named(new QPushButton(QStringLiteral("우편번호검색"), box), "ZipLookupButton");
    familyGroupButton = named(new QPushButton(QStringLiteral("가족관계"), box), "FamilyGroupButton");
    connect(changePhotoButton, &QPushButton::clicked, this, &TFormPersonalView::changePhoto);
    connect(photoFolderButton, &QPushButton::clicked, this, &TFormPersonalView::openPhotoFolder);
    connect(zipLookupButton, &QPushButton::clicked, this, &TFormPersonalView::openZipLookup);
    connect(familyGroupButton, &QPushButton::clicked, this, &TFormPersonalView::openFamilyGrouping);

    // Two columns of caption and control pairs, then the photo.
    const QList<std::pair<QLabel *, QWidget *>> left = {
        {caption(QString()), memberNumberEdit},
        {caption(QStringLiteral("성  명")), nameEdit},
        {caption(QStringLiteral("영문성명")), englishNameEdit},
        {caption(QStringLiteral("교구"), 116), districtCombo},
        {caption(QStringLiteral("구역"), 115), areaCombo},
        {caption(QStringLiteral("Email")), emailEdit},
        {caption(QStringLiteral("등록일자")), registrationDateEdit},
        {caption(QStringLiteral("성별")), sexCombo},
        {caption(QStringLiteral("생년월일")), birthdayEdit},
        {caption(QStringLiteral("세")), ageEdit},
        {caption(QStringLiteral("음/양")), lunarSolarCombo},
        {caption(QStringLiteral("결혼")), marriageCombo},
        {caption(QStringLiteral("신  급")), faithGradeCombo},
        {caption(QStringLiteral("직  분")), officeCombo},
        {caption(QStringLiteral("집전화")), withButton(box, homePhoneEdit, familyGroupButton)},
        {caption(QStringLiteral("회사전화")), officePhoneEdit},
        {caption(QStringLiteral("휴대폰")), cellPhoneEdit},
        {caption(QStringLiteral("우편번호")), withButton(box, zipCodeEdit, zipLookupButton)},
        {caption(QStringLiteral("주  소")), addressEdit},
    };
    // Together with 115 and 116 on the left, these pairs register all codes from 101 to 116. The
    // texts given here last until fillListsAndCaptions replaces them with the names held by the
    // main window.
    const QList<std::pair<QLabel *, QWidget *>> right = {
        {caption(QStringLiteral("등록상태")), stateCombo},
        {caption(QStringLiteral("가족관계")), relationCombo},
        {caption(QStringLiteral("인도자")), leaderEdit},
        {caption(QStringLiteral("인도자전화")), leaderPhoneEdit},
        {caption(QStringLiteral("취임일자"), 101), appointDateEdit},
        {caption(QStringLiteral("세례일"), 105), baptismDateEdit},
        {caption(QStringLiteral("학력"), 110), schoolEdit},
        {caption(QStringLiteral("세례교역자"), 106), baptizingPastorEdit},
        {caption(QStringLiteral("최종학교"), 111), lastSchoolEdit},
        {caption(QStringLiteral("소속부서"), 102), departmentCombo},
        {caption(QStringLiteral("봉사부서"), 103), serviceDepartmentCombo},
        {caption(QStringLiteral("섬기는교회"), 107), servedChurchEdit},
        {caption(QStringLiteral("전공"), 112), majorEdit},
        {caption(QStringLiteral("직업"), 108), jobCombo},
        {caption(QStringLiteral("자동차번호"), 113), carNumberEdit},
        {caption(QStringLiteral("이전교회"), 109), previousChurchEdit},
        {caption(QStringLiteral("직장명"), 114), workplaceEdit},
        {caption(QStringLiteral("가족구분코드"), 104), familyCodeEdit},
        {caption(QStringLiteral("메모")), memoEdit},
    };
    // The row in the list is the row in the grid: the left pairs take columns 0 and 1, the right
    // pairs columns 2 and 3. Reordering a list is therefore enough to move a field.
    for (int row = 0; row < left.size(); ++row) {
        g->addWidget(left[row].first, row, 0);
        g->addWidget(left[row].second, row, 1);
    }
    for (int row = 0; row < right.size(); ++row) {
        g->addWidget(right[row].first, row, 2);
        g->addWidget(right[row].second, row, 3);
    }
    // The school, last-school and major boxes stay hidden with their captions.
    for (int item : {110, 111, 112})
        m_captions.value(item)->hide();
    // These boxes sit in rows 6, 8 and 12 of the right side. The rows do not collapse, because the
    // left column still has visible controls in them.
    schoolEdit->hide();
    lastSchoolEdit->hide();
    majorEdit->hide();
    // Must come after both pair lists, since caption() fills m_captions while they are built and a
    // lookup before that would return null.
    for (int item : {101, 102, 103, 115})
        offerCaptionRename(m_captions.value(item), item);

    auto *photoButtons = new QHBoxLayout;
    photoButtons->addWidget(changePhotoButton);
    photoButtons->addWidget(photoFolderButton);
    auto *side = new QVBoxLayout;
    side->addWidget(photoLabel);
    side->addLayout(photoButtons);
    side->addWidget(searchNameButton);
    side->addWidget(reloadButton);
    side->addWidget(districtLeaderCheck);
    side->addWidget(areaLeaderCheck);
    side->addWidget(new QLabel(QStringLiteral("기념일"), box));
    side->addWidget(anniversariesEdit);
    side->addStretch();
    // The photo column spans the rows of the right list, 19 at present, so its height does not
    // stretch a single field row.
    g->addLayout(side, 0, 4, int(right.size()), 1);

    // The member's actions.
    saveButton = named(new QPushButton(QStringLiteral("정보수정"), box), "BitBtn6");
    printCardButton = named(new QPushButton(QStringLiteral("교적카드 출력"), box), "BitBtn1");
    addFamilyButton = named(new QPushButton(QStringLiteral("가족추가"), box), "MoveBtn");
    visitsButton = named(new QPushButton(QStringLiteral("심방관리"), box), "BitBtn7");
    removeMemberButton = named(new QPushButton(QStringLiteral("제적"), box), "BitBtn8");
    mapButton = named(new QPushButton(QStringLiteral("지도"), box), "ViewLocate");
    connect(saveButton, &QPushButton::clicked, this, &TFormPersonalView::saveMember);
    connect(printCardButton, &QPushButton::clicked, this, &TFormPersonalView::printCard);
    connect(visitsButton, &QPushButton::clicked, this, &TFormPersonalView::openVisitCard);
    connect(addFamilyButton, &QPushButton::clicked, this, &TFormPersonalView::openFamilyAdd);
    connect(removeMemberButton, &QPushButton::clicked, this, &TFormPersonalView::openRemoval);
    // The address is read at the click, so an edited but unsaved address is the one shown. Without
    // a main window the button does nothing.
    connect(mapButton, &QPushButton::clicked, this, [this] {
        if (MainForm)
            MainForm->showAddressOnMap(addressEdit->text());
    });
    auto *actions = new QHBoxLayout;
    for (QPushButton *button :
         {saveButton, printCardButton, addFamilyButton, visitsButton, removeMemberButton, mapButton})
        actions->addWidget(button);
    actions->addStretch();
    // The first row below the longer of the two lists. Both hold 19 pairs (rows 0 to 18), so the
    // actions go to row 19 and the family grid to row 20.
    const int actionRow = int(qMax(left.size(), right.size()));
    // Spans all five columns: two caption and control pairs plus the photo column.
    g->addLayout(actions, actionRow, 0, 1, 5);

    // The column positions matter: the last two of the 19 titles, indexes 17 and 18, carry image
    // paths and are hidden by number just below. A title inserted before them moves both indexes.
    familyGrid = grid(box, "cxGrid7",
                      {QStringLiteral("사진"), QStringLiteral("교인번호"), QStringLiteral("성명"),
                       QStringLiteral("E-mail"), QStringLiteral("생년월일"), QStringLiteral("등록일자"),
                       QStringLiteral("집전화"), QStringLiteral("사무실"), QStringLiteral("핸드폰번호"),
                       QStringLiteral("신급"), QStringLiteral("직분"), QStringLiteral("교구"), QStringLiteral("구역"),
                       QStringLiteral("관계"), QStringLiteral("결혼"), QStringLiteral("성별"), QStringLiteral("직업"),
                       QStringLiteral("FaceImagePath"), QStringLiteral("FamilyImagePath")});
    familyGrid->setColumnHidden(17, true);
    familyGrid->setColumnHidden(18, true);
    // The row height equals the icon height of 100 set on the next line, so a 75 by 100 photo fits
    // its row.
    familyGrid->verticalHeader()->setDefaultSectionSize(100);
    familyGrid->setIconSize(QSize(75, 100));
    familyGrid->setMinimumHeight(260);
    // A click anywhere in the row opens that family member, so the column is dropped.
    connect(familyGrid, &QTableWidget::cellClicked, this, [this](int row, int) { openFamilyMember(row); });
    g->addWidget(familyGrid, actionRow + 1, 0, 1, 5);

    connect(searchNameButton, &QPushButton::clicked, this, &TFormPersonalView::searchByName);
    connect(reloadButton, &QPushButton::clicked, this, &TFormPersonalView::reloadByNumber);
    return box;
}

// Makes the history buttons, five history grids and the notes panel. The grids start empty;
// loadHistory, behind the first button, is what reads the entries.
QWidget *TFormPersonalView::buildHistoryArea()
{
    historyBox = named(new QGroupBox(QStringLiteral("관련 기록 리스트"), this), "HistoryBox");
    auto *v = new QVBoxLayout(historyBox);

    loadHistoryButton = named(new QPushButton(QStringLiteral("이력 불러오기"), historyBox), "LoadHistoryButton");
    detailButton = named(new QPushButton(QStringLiteral("세부기록 클릭"), historyBox), "DetailButton");
    connect(loadHistoryButton, &QPushButton::clicked, this, &TFormPersonalView::loadHistory);
    connect(detailButton, &QPushButton::clicked, this, &TFormPersonalView::toggleHistoryPlace);

    auto *history = new QHBoxLayout;
    // Object name and button text. The names are ASCII and go through named() as they are, while
    // the Korean texts are narrow strings and need fromUtf8.
    const std::pair<const char *, const char *> historyButtons[] = {{"SpeedButton8", "직분이력"},
                                                                    {"SpeedButton7", "부서이력"},
                                                                    {"SpeedButton6", "봉사이력"},
                                                                    {"TrainingHistoryButton", "교육이력"}};
    for (const auto &[name, text] : historyButtons)
        history->addWidget(named(new QPushButton(QString::fromUtf8(text), historyBox), name));
    // The loop above keeps no pointers, so the buttons are found again by name. The strings must
    // match the table exactly; otherwise findChild returns null and the button stays unconnected.
    connect(historyBox->findChild<QPushButton *>(QStringLiteral("SpeedButton8")), &QPushButton::clicked, this,
            &TFormPersonalView::openHistoryForm<TFrmInsertJikbun>);
    // Each connection names its own instance of the openHistoryForm template, so the form type is
    // fixed at compile time and no kind has to be passed at run time.
    connect(historyBox->findChild<QPushButton *>(QStringLiteral("SpeedButton7")), &QPushButton::clicked, this,
            &TFormPersonalView::openHistoryForm<TFrmInsertPart>);
    connect(historyBox->findChild<QPushButton *>(QStringLiteral("SpeedButton6")), &QPushButton::clicked, this,
            &TFormPersonalView::openHistoryForm<TFrmInsertSupport>);
    connect(historyBox->findChild<QPushButton *>(QStringLiteral("TrainingHistoryButton")), &QPushButton::clicked, this,
            &TFormPersonalView::openHistoryForm<TFrmInsertTraining>);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(loadHistoryButton);
    buttons->addWidget(detailButton);
    buttons->addLayout(history);
    buttons->addStretch();
    v->addLayout(buttons);

    officeHistoryGrid = grid(historyBox, "JikbunGrid",
                             {QStringLiteral("직분명"), QStringLiteral("취임일자"), QStringLiteral("취임교회"),
                              QStringLiteral("비고"), QStringLiteral("번호")});
    departmentHistoryGrid =
        grid(historyBox, "PartGrid",
             {QStringLiteral("기간"), QStringLiteral("소속부서"), QStringLiteral("비고"), QStringLiteral("번호")});
    // Unlike the other four history grids this one has no number column, so nothing of it is
    // hidden below.
    visitHistoryGrid = grid(historyBox, "SimbangGrid",
                            {QStringLiteral("심방일자"), QStringLiteral("방문목사"), QStringLiteral("심방대상자"),
                             QStringLiteral("심방주제")});
    serviceHistoryGrid =
        grid(historyBox, "SupportGrid",
             {QStringLiteral("기간"), QStringLiteral("봉사부서"), QStringLiteral("비고"), QStringLiteral("번호")});
    trainingHistoryGrid = grid(historyBox, "TrainingGrid",
                               {QStringLiteral("교육기간"), QStringLiteral("교육과정"), QStringLiteral("교육기관"),
                                QStringLiteral("비고"), QStringLiteral("번호")});
    // Hides the number column, which is the last title in each of these grids: index 4 where there
    // are five titles, index 3 where there are four. A new title placed before it shifts the
    // index.
    officeHistoryGrid->setColumnHidden(4, true);
    departmentHistoryGrid->setColumnHidden(3, true);
    serviceHistoryGrid->setColumnHidden(3, true);
    trainingHistoryGrid->setColumnHidden(4, true);

    auto *grids = new QGridLayout;
    // Takes the one cell of the two by three arrangement that the five titled grids leave free.
    grids->addWidget(buildNotesPanel(historyBox), 1, 2);
    const QList<std::pair<QString, QTableWidget *>> titled = {{QStringLiteral("직분취임이력"), officeHistoryGrid},
                                                              {QStringLiteral("소속부서 이력"), departmentHistoryGrid},
                                                              {QStringLiteral("심방 이력"), visitHistoryGrid},
                                                              {QStringLiteral("봉사부서"), serviceHistoryGrid},
                                                              {QStringLiteral("교육/양육 이력"), trainingHistoryGrid}};
    for (int i = 0; i < titled.size(); ++i) {
        auto *cell = new QVBoxLayout;
        cell->addWidget(new QLabel(titled[i].first, historyBox));
        cell->addWidget(titled[i].second);
        // Fills the cells row by row, three to a row: index 2 lands in row 0, column 2, and index
        // 4 in row 1, column 1. A sixth grid would get index 5 and so row 1, column 2, where the
        // notes panel already is.
        grids->addLayout(cell, i / 3, i % 3);
    }
    v->addLayout(grids);
    return historyBox;
}

// Builds the notes grid with its entry line and three buttons. The id of the chosen note travels
// in the hidden noteIdLabel, which starts at "xxx" because nothing is chosen yet.
QWidget *TFormPersonalView::buildNotesPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    auto *v = new QVBoxLayout(panel);
    // The panel is nested in the history grid, so its own margins would set it in from the
    // neighbouring cells.
    v->setContentsMargins(0, 0, 0, 0);
    notesGrid = grid(
        panel, "AdvStringGrid3",
        {QStringLiteral("일련번호"), QStringLiteral("기록일자"), QStringLiteral("내용"), QStringLiteral("완료여부")});
    // Changing and deleting work on one note, the one whose id noteIdLabel holds, so selecting
    // several rows would have no meaning.
    notesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    notesGrid->horizontalHeader()->setStretchLastSection(true);
    // Every column but the first sorts on a click on its title.
    connect(notesGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Takes the direction from the header's sort indicator. Sorting moves the rows, so a row
        // number is good only until the next sort; the id in noteIdLabel does not depend on the
        // position.
        if (column > 0)
            notesGrid->sortItems(column, notesGrid->horizontalHeader()->sortIndicatorOrder());
    });
    // Passes the row as it stands at the moment of the click, after any sorting.
    connect(notesGrid, &QTableWidget::cellClicked, this, [this](int row, int) { chooseNote(row); });
    noteEdit = lineEdit(panel, "Edit5");
    // Enter adds the note through the box's own signal; noteEdit is not in m_enterNext, so the
    // view's event filter does not take the key first.
    connect(noteEdit, &QLineEdit::returnPressed, this, &TFormPersonalView::addNote);
    noteStateCombo = named(new QComboBox(panel), "ComboBox6");
    noteStateCombo->addItems({QStringLiteral("일반"), QStringLiteral("진행중"), QStringLiteral("완료")});
    noteIdLabel = named(new QLabel(QStringLiteral("xxx"), panel), "Label11");
    noteIdLabel->hide();
    addNoteButton = named(new QPushButton(QStringLiteral("내용추가"), panel), "AddNoteButton");
    changeNoteButton = named(new QPushButton(QStringLiteral("내용수정"), panel), "ChangeNoteButton");
    deleteNoteButton = named(new QPushButton(QStringLiteral("내용삭제"), panel), "DeleteNoteButton");
    connect(addNoteButton, &QPushButton::clicked, this, &TFormPersonalView::addNote);
    connect(changeNoteButton, &QPushButton::clicked, this, &TFormPersonalView::changeNote);
    connect(deleteNoteButton, &QPushButton::clicked, this, &TFormPersonalView::deleteNote);
    // With no note chosen there is nothing to change or delete, so both buttons start disabled
    // while adding is possible at once.
    changeNoteButton->setEnabled(false);
    deleteNoteButton->setEnabled(false);

    auto *input = new QHBoxLayout;
    input->addWidget(new QLabel(QStringLiteral("내용"), panel));
    // The stretch factor of 1 gives the spare width to the text box, not to the label or the state
    // list.
    input->addWidget(noteEdit, 1);
    input->addWidget(noteStateCombo);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addNoteButton);
    buttons->addWidget(changeNoteButton);
    buttons->addWidget(deleteNoteButton);
    // In the layout although hidden: a hidden widget takes no space there.
    buttons->addWidget(noteIdLabel);
    v->addWidget(new QLabel(QStringLiteral("메모"), panel));
    v->addWidget(notesGrid);
    v->addLayout(input);
    v->addLayout(buttons);
    return panel;
}

void TFormPersonalView::toggleHistoryPlace()
{
    // The history area moves between its place under the member fields and the top of the view.
    m_contentLayout->removeWidget(historyBox);
    // removeWidget only takes the box out of the layout; it is neither hidden nor deleted and
    // keeps its rows. What remains is the member fields at 0 and the stretch at 1.
    m_historyOnTop = !m_historyOnTop;
    // Index 0 gives history, fields, stretch; index 1 gives fields, history, stretch. The stretch
    // stays last both ways, so calling this twice restores the first arrangement.
    m_contentLayout->insertWidget(m_historyOnTop ? 0 : 1, historyBox);
}

} // namespace orvela::membership
