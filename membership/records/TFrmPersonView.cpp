/*
 * Shows members by district and area in a grid with photos, and passes that grid on to a print
 * preview or a workbook. Showing the window loads the districts; clicking one reads its members
 * into DM->cdTmpPerson and refills the area list. Selecting areas reads nothing new but narrows
 * that dataset with a filter, and after either step the grid is redrawn from it. The dataset is
 * shared with other screens, while both outputs take their rows from the grid.
 */
#include "TFrmPersonView.h"

#include "RecordWindowPlacement.h"
#include "ScreenRegistry.h"

#include "ChurchInfo.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "FieldValue.h"
#include "LoginState.h"
#include "MemberListExport.h"
#include "MemberPhoto.h"
#include "Rights.h"
#include "TMainForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

constexpr int kDistricts = 12;
constexpr int kAreas = 23;
// A field number for the member read in chooseDistrict, whereas the two constants above are
// categories of glbCodeList. They are separate numberings, so 12 and 15 cannot stand in for each
// other although both concern districts.
constexpr int kDistrictField = 15;

// A grid column: its heading, and the name of the dataset field that showMembers looks up for it.
// The photo entry must stay first, because showMembers fills the text columns from index 1.
struct ListColumn {
    const char *caption;
    const char *field;
};

// The photo first, then one line of member fields (the area caption is the church's word).
const ListColumn kColumns[] = {
    {"사진", "FaceImagePath"}, {"성명", "name"},         {"등록일자", "RegistDay"},    {"생년월일", "Birthday"},
    {"성별", "SEX"},           {"신급", "singub"},       {"직분", "jikbun"},           {"교구", "kyogu"},
    {"구역", "guyuk"},         {"전화번호", "home_tel"}, {"사무실전화", "office_tel"}, {"핸드폰번호", "hand_phone"},
    {"소속부서", "PART_CODE"},
};

QStringList sortedCodeValues(int category)
{
    QStringList values = codeValuesOf(glbCodeList, category);
    values.sort();
    return values;
}

} // namespace

// Qt::Window makes this a window of its own although the main form is its parent. It is deleted on
// closing, so a reference from open() is good only while the window exists.
TFrmPersonView::TFrmPersonView(TMainForm &main) : QWidget(&main, Qt::Window), m_main(main)
{
    placeOverOwnerOnOpen(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

TFrmPersonView &TFrmPersonView::open(TMainForm &main)
{
    return openKeptForm<TFrmPersonView>(main);
}

// The title and the area label are left without text here, since they contain the church's own
// word for an area, which showEvent fetches.
void TFrmPersonView::buildLayout()
{
    setObjectName(QStringLiteral("FrmPersonView"));
    setWindowTitle(QStringLiteral("교구 구역별 성도 관리"));
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("TitleLabel"));
    titleLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 15px; font-weight: bold; }"));
    districtList = new QListWidget(this);
    districtList->setObjectName(QStringLiteral("KyoguList"));
    areaList = new QListWidget(this);
    areaList->setObjectName(QStringLiteral("GuyukList"));
    areaList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    areaList->setToolTip(QStringLiteral("Ctrl 키를 누르고 선택하면\r\n다중 선택이 됩니다."));
    areaLabel = new QLabel(this);
    countLabel = new QLabel(QStringLiteral("성도 조회(0건)"), this);
    countLabel->setObjectName(QStringLiteral("CountLabel"));

    memberGrid = new QTableWidget(0, int(std::size(kColumns)), this);
    memberGrid->setObjectName(QStringLiteral("cxGrid1"));
    QStringList titles;
    for (const ListColumn &column : kColumns)
        titles << QString::fromUtf8(column.caption);
    memberGrid->setHorizontalHeaderLabels(titles);
    memberGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memberGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    memberGrid->verticalHeader()->hide();
    // The row height equals the icon height set on the next line, so that a photo fits its row;
    // change the two together.
    memberGrid->verticalHeader()->setDefaultSectionSize(96);
    memberGrid->setIconSize(QSize(72, 96));
    memberGrid->setColumnWidth(PhotoColumn, 140);

    printButton = new QPushButton(QStringLiteral("미리보기"), this);
    printButton->setObjectName(QStringLiteral("PrintButton"));
    excelButton = new QPushButton(QStringLiteral("Excel 저장"), this);
    excelButton->setObjectName(QStringLiteral("ExcelButton"));
    closeButton = new QPushButton(QStringLiteral("닫기"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    auto *choices = new QVBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("교구선택"), this));
    choices->addWidget(districtList, 1);
    choices->addWidget(areaLabel);
    choices->addWidget(areaList, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(countLabel);
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(excelButton);
    buttons->addWidget(closeButton);
    auto *right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(memberGrid, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(choices);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addLayout(body, 1);
    resize(1400, 850);

    // itemClicked also fires for the district that is already current, so clicking it again reads
    // its members anew and drops the area choice.
    connect(districtList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseDistrict(item->text()); });
    // Fires for each change of the selection, also when the last area is deselected; chooseAreas
    // then gets an empty list, which has a meaning of its own there.
    connect(areaList, &QListWidget::itemSelectionChanged, this, [this] {
        QStringList areas;
        for (const QListWidgetItem *item : areaList->selectedItems())
            areas << item->text();
        chooseAreas(areas);
    });
    connect(printButton, &QPushButton::clicked, this, &TFrmPersonView::printList);
    connect(excelButton, &QPushButton::clicked, this, &TFrmPersonView::exportList);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Events from the window system, such as restoring a minimised window, are ignored, so the
// district list is not rebuilt while the user is working with it.
void TFrmPersonView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The same word goes into the area label, the title and the column heading. If it is "구역", the
    // title reads "교구, 구역별 성도 조회".
    const QString word = m_main.GetItemCode(115);
    fillDistricts();
    areaLabel->setText(word + QStringLiteral("선택"));
    titleLabel->setText(QStringLiteral("교구, ") + word + QStringLiteral("별 성도 조회"));
    memberGrid->horizontalHeaderItem(AreaColumn)->setText(word);
}

// A user bound to a district is offered that district (and area) only.
void TFrmPersonView::fillDistricts()
{
    districtList->clear();
    const QStringList districts =
        glbUserInfo.scharged.isEmpty() ? sortedCodeValues(kDistricts) : QStringList{glbUserInfo.scharged};
    districtList->addItems(districts);
}

// Offers the area codes without regard to the chosen district, or just the user's own area when he
// is bound to one.
void TFrmPersonView::fillAreas()
{
    // Keeps a selection lost by clearing from reaching chooseAreas, which would filter and redraw
    // the previous district's members before the new ones are read.
    const QSignalBlocker quiet(areaList);
    areaList->clear();
    areaList->addItems(glbUserInfo.scharged2.isEmpty() ? sortedCodeValues(kAreas) : QStringList{glbUserInfo.scharged2});
}

// Puts the newly chosen district on screen. The areas are refilled first, so the list starts with
// none selected and the grid shows the members of all areas the user may read.
void TFrmPersonView::chooseDistrict(const QString &district)
{
    m_district = district;
    fillAreas();
    ClientDataset &members = DM->cdTmpPerson;
    try {
        DM->db_mysql_getPersonInfobyField(kDistrictField, district, members);
    } catch (const std::exception &) {
        // The grid shows what the read left.
    }
    // Limits the records to those the user may read, with no area condition; this comes before
    // showMembers so that the grid never draws the others.
    members.setFilter(readableMembers(glbUserInfo));
    showMembers();
}

void TFrmPersonView::chooseAreas(const QStringList &areas)
{
    ClientDataset &members = DM->cdTmpPerson;
    // Without an area field in the dataset, as when no members have been read, there is nothing to
    // filter and the grid is left as it is.
    if (members.findField(QStringLiteral("guyuk")) < 0)
        return;
    const QSet<QString> chosen(areas.begin(), areas.end());
    // The set is captured by value because the dataset keeps using the filter after this method
    // has returned. With areas A and B selected, a member in A passes and one in C does not; with
    // none selected, only members without an area pass.
    RecordFilter inAreas = [chosen](const RecordView &record) {
        const QString area = record.text(QStringLiteral("guyuk"));
        return chosen.isEmpty() ? area.isEmpty() : chosen.contains(area);
    };
    // The reading right is joined with the area condition, so choosing areas can narrow the list
    // but never bring in members the user may not read.
    members.setFilter(allOf({readableMembers(glbUserInfo), inAreas}));
    showMembers();
}

// Redraws the whole grid from the shared dataset. One record count sets the rows, bounds the loop
// and fills the label, so the three agree.
void TFrmPersonView::showMembers()
{
    const ClientDataset &members = DM->cdTmpPerson;
    memberGrid->setRowCount(members.recordCount());
    const QString placeholder = placeholderPhotoFile();
    for (int row = 0; row < members.recordCount(); ++row) {
        const auto text = [&](const char *field) {
            // A field the dataset does not have gives an empty cell, so a read that returns fewer
            // fields can still be shown.
            const int position = members.findField(QLatin1String(field));
            return position < 0 ? QString() : fieldText(members.valueAt(row, position));
        };
        for (int column = 1; column < int(std::size(kColumns)); ++column)
            memberGrid->setItem(row, column, new QTableWidgetItem(text(kColumns[column].field)));
        const QString perNum = text("per_num");
        // An empty result means there is no picture to show for the member, and the placeholder,
        // fetched once before the loop, takes its place.
        QString photo = familyPhotoFile(perNum, text("FaceImagePath"), DM->serviceAddress().photoBase);
        if (photo.isEmpty())
            photo = placeholder;
        auto *picture = new QTableWidgetItem;
        // The member number has no column of its own; it is kept on the photo item so that a row
        // can be traced back to its member.
        picture->setData(Qt::UserRole, perNum);
        picture->setIcon(QIcon(QPixmap(photo)));
        memberGrid->setItem(row, PhotoColumn, picture);
    }
    countLabel->setText(QStringLiteral("성도 조회(%1건)").arg(members.recordCount()));
}

void TFrmPersonView::printList()
{
    // A district read here, or another screen's members in the shared list.
    if (m_district.isEmpty() && DM->cdTmpPerson.totalRecordCount() == 0) {
        dialogs().warning(QStringLiteral("교구 및 구역을 먼저 선택하시기 바랍니다."));
        return;
    }
    if (!exportRightGranted())
        return;
    // Takes the grid's model and not the dataset, so the preview shows the rows as last drawn,
    // including any area choice.
    previewListPrint(*memberGrid->model(), windowTitle(), this);
}

void TFrmPersonView::exportList()
{
    if (!exportRightGranted())
        return;
    exportListToWorkbook(memberGrid->model(), windowTitle());
}

} // namespace orvela::membership
