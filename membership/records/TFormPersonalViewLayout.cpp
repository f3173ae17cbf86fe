// The member view's layout: member fields, photo, family grid and the history area.
#include "TFormPersonalView.h"

#include "Dialogs.h"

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

namespace
{

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    return named(new QLineEdit(parent), name);
}

// Lists take typed text as well as their items, as member data may hold values no longer listed.
QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

QTableWidget *grid(QWidget *parent, const char *name, const QStringList &titles)
{
    auto *table = named(new QTableWidget(0, int(titles.size()), parent), name);
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    return table;
}

} // namespace

QLabel *TFormPersonalView::caption(const QString &text, int itemCode)
{
    auto *label = new QLabel(text, this);
    if (itemCode != 0) {
        label->setObjectName(QStringLiteral("Caption%1").arg(itemCode));
        m_captions.insert(itemCode, label);
    }
    return label;
}

void TFormPersonalView::addLaterScreenButton(QPushButton *button)
{
    // These open screens that are not part of this program yet.
    connect(button, &QPushButton::clicked, this, [] { dialogs().information(QStringLiteral("준비 중")); });
}

void TFormPersonalView::buildLayout()
{
    setObjectName(QStringLiteral("FormPersonalView"));
    setWindowTitle(QStringLiteral("교적-수정, 교적-조회, 심방관리, 이력관리, 제적관리"));
    resize(1100, 850);

    auto *content = new QWidget;
    m_contentLayout = new QVBoxLayout(content);
    m_memberFields = buildMemberFields();
    m_contentLayout->addWidget(m_memberFields);
    m_contentLayout->addWidget(buildHistoryArea());
    m_contentLayout->addStretch();

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);

    AdvToolButton2 = named(new QPushButton(QStringLiteral("닫기"), this), "AdvToolButton2");
    connect(AdvToolButton2, &QPushButton::clicked, this, &QWidget::close);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("수정을 마치신 후 '정보수정'을 눌러주세요"), this));
    top->addStretch();
    top->addWidget(AdvToolButton2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_scroll);
}

QWidget *TFormPersonalView::buildMemberFields()
{
    auto *box = new QGroupBox(this);
    auto *g = new QGridLayout(box);

    Edit1 = lineEdit(box, "Edit1");
    Edit1->setStyleSheet(QStringLiteral("background: #eeeeee"));
    Edit7 = lineEdit(box, "Edit7");
    Edit8 = lineEdit(box, "Edit8");
    Edit8->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit8));
    Edit7->hide();
    Edit8->hide();
    Edit2 = lineEdit(box, "Edit2");
    cxImage37 = named(new QPushButton(QStringLiteral("찾기"), box), "cxImage37");
    cxImage7 = named(new QPushButton(QStringLiteral("다시읽기"), box), "cxImage7");
    engName = lineEdit(box, "engName");
    Combokyogu = listBox(box, "Combokyogu");
    ComboGuyuk = listBox(box, "ComboGuyuk");
    Edit14 = lineEdit(box, "Edit14");
    MaskEdit6 = lineEdit(box, "MaskEdit6");
    ComboBox5 = listBox(box, "ComboBox5", {QStringLiteral("여"), QStringLiteral("남")});
    MaskEdit2 = lineEdit(box, "MaskEdit2");
    Edit9 = lineEdit(box, "Edit9");
    Edit9->setMaximumWidth(50);
    ComboBox2 = listBox(box, "ComboBox2", {QStringLiteral("음"), QStringLiteral("양")});
    ComboBox3 = listBox(box, "ComboBox3", {QStringLiteral("미혼"), QStringLiteral("기혼")});
    ComboBox4 = listBox(box, "ComboBox4");
    ComboBox1 = listBox(box, "ComboBox1");
    MaskEdit3 = lineEdit(box, "MaskEdit3");
    MaskEdit4 = lineEdit(box, "MaskEdit4");
    MaskEdit5 = lineEdit(box, "MaskEdit5");
    MaskEdit1 = lineEdit(box, "MaskEdit1");
    Edit3 = lineEdit(box, "Edit3");
    ComboBox13 = listBox(box, "ComboBox13");
    ComboBox14 = listBox(box, "ComboBox14");
    Edit4 = lineEdit(box, "Edit4");
    MaskEdit7 = lineEdit(box, "MaskEdit7");
    Edit6 = lineEdit(box, "Edit6");
    Edit13 = lineEdit(box, "Edit13");
    Edit21 = lineEdit(box, "Edit21");
    Edit23 = lineEdit(box, "Edit23");
    Edit24 = lineEdit(box, "Edit24");
    ComboBox8 = listBox(box, "ComboBox8");
    ComboBox12 = listBox(box, "ComboBox12");
    Edit26 = lineEdit(box, "Edit26");
    Edit27 = lineEdit(box, "Edit27");
    ComboBox11 = listBox(box, "ComboBox11");
    Edit15 = lineEdit(box, "Edit15");
    Edit28 = lineEdit(box, "Edit28");
    Edit29 = lineEdit(box, "Edit29");
    Memo1 = named(new QPlainTextEdit(box), "Memo1");
    Memo1->setMaximumHeight(70);
    Edit10 = lineEdit(box, "Edit10");
    Edit12 = lineEdit(box, "Edit12");
    Edit12->hide();
    CheckBox2 = named(new QCheckBox(QStringLiteral("교구장"), box), "CheckBox2");
    CheckBox3 = named(new QCheckBox(QStringLiteral("구역장"), box), "CheckBox3");
    Memo2 = named(new QPlainTextEdit(box), "Memo2");
    Memo2->setReadOnly(true);
    Memo2->setMaximumHeight(70);

    umDBImage1 = named(new QLabel(box), "umDBImage1");
    umDBImage1->setFixedSize(150, 200);
    umDBImage1->setAlignment(Qt::AlignCenter);

    // Two columns of caption and control pairs, then the photo.
    const QList<std::pair<QLabel *, QWidget *>> left = {
        {caption(QString()), Edit1},
        {caption(QStringLiteral("성  명")), Edit2},
        {caption(QStringLiteral("영문성명")), engName},
        {caption(QStringLiteral("교구"), 116), Combokyogu},
        {caption(QStringLiteral("구역"), 115), ComboGuyuk},
        {caption(QStringLiteral("Email")), Edit14},
        {caption(QStringLiteral("등록일자")), MaskEdit6},
        {caption(QStringLiteral("성별")), ComboBox5},
        {caption(QStringLiteral("생년월일")), MaskEdit2},
        {caption(QStringLiteral("세")), Edit9},
        {caption(QStringLiteral("음/양")), ComboBox2},
        {caption(QStringLiteral("결혼")), ComboBox3},
        {caption(QStringLiteral("신  급")), ComboBox4},
        {caption(QStringLiteral("직  분")), ComboBox1},
        {caption(QStringLiteral("집전화")), MaskEdit3},
        {caption(QStringLiteral("회사전화")), MaskEdit4},
        {caption(QStringLiteral("휴대폰")), MaskEdit5},
        {caption(QStringLiteral("우편번호")), MaskEdit1},
        {caption(QStringLiteral("주  소")), Edit3},
    };
    const QList<std::pair<QLabel *, QWidget *>> right = {
        {caption(QStringLiteral("등록상태")), ComboBox13},
        {caption(QStringLiteral("가족관계")), ComboBox14},
        {caption(QStringLiteral("인도자")), Edit4},
        {caption(QStringLiteral("인도자전화")), MaskEdit7},
        {caption(QStringLiteral("취임일자"), 101), Edit6},
        {caption(QStringLiteral("세례일"), 105), Edit13},
        {caption(QStringLiteral("학력"), 110), Edit21},
        {caption(QStringLiteral("세례교역자"), 106), Edit23},
        {caption(QStringLiteral("최종학교"), 111), Edit24},
        {caption(QStringLiteral("소속부서"), 102), ComboBox8},
        {caption(QStringLiteral("봉사부서"), 103), ComboBox12},
        {caption(QStringLiteral("섬기는교회"), 107), Edit26},
        {caption(QStringLiteral("전공"), 112), Edit27},
        {caption(QStringLiteral("직업"), 108), ComboBox11},
        {caption(QStringLiteral("자동차번호"), 113), Edit15},
        {caption(QStringLiteral("이전교회"), 109), Edit28},
        {caption(QStringLiteral("직장명"), 114), Edit29},
        {caption(QStringLiteral("가족구분코드"), 104), Edit10},
        {caption(QStringLiteral("메모")), Memo1},
    };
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
    Edit21->hide();
    Edit24->hide();
    Edit27->hide();

    auto *side = new QVBoxLayout;
    side->addWidget(umDBImage1);
    side->addWidget(cxImage37);
    side->addWidget(cxImage7);
    side->addWidget(CheckBox2);
    side->addWidget(CheckBox3);
    side->addWidget(new QLabel(QStringLiteral("기념일"), box));
    side->addWidget(Memo2);
    side->addStretch();
    g->addLayout(side, 0, 4, int(right.size()), 1);

    // The member's actions.
    BitBtn6 = named(new QPushButton(QStringLiteral("정보수정"), box), "BitBtn6");
    BitBtn1 = named(new QPushButton(QStringLiteral("교적카드 출력"), box), "BitBtn1");
    MoveBtn = named(new QPushButton(QStringLiteral("가족추가"), box), "MoveBtn");
    BitBtn7 = named(new QPushButton(QStringLiteral("심방관리"), box), "BitBtn7");
    BitBtn8 = named(new QPushButton(QStringLiteral("제적"), box), "BitBtn8");
    ViewLocate = named(new QPushButton(QStringLiteral("지도"), box), "ViewLocate");
    auto *zipLookup = named(new QPushButton(QStringLiteral("우편번호검색"), box), "ZipLookupButton");
    connect(BitBtn6, &QPushButton::clicked, this, &TFormPersonalView::BitBtn6Click);
    for (QPushButton *later : {BitBtn1, MoveBtn, BitBtn7, BitBtn8, ViewLocate, zipLookup})
        addLaterScreenButton(later);
    auto *actions = new QHBoxLayout;
    for (QPushButton *button : {BitBtn6, BitBtn1, MoveBtn, BitBtn7, BitBtn8, ViewLocate, zipLookup})
        actions->addWidget(button);
    actions->addStretch();
    const int actionRow = int(qMax(left.size(), right.size()));
    g->addLayout(actions, actionRow, 0, 1, 5);

    cxGrid7 = grid(box, "cxGrid7",
                   {QStringLiteral("사진"), QStringLiteral("교인번호"), QStringLiteral("성명"),
                    QStringLiteral("E-mail"), QStringLiteral("생년월일"), QStringLiteral("등록일자"),
                    QStringLiteral("집전화"), QStringLiteral("사무실"), QStringLiteral("핸드폰번호"),
                    QStringLiteral("신급"), QStringLiteral("직분"), QStringLiteral("교구"), QStringLiteral("구역"),
                    QStringLiteral("관계"), QStringLiteral("결혼"), QStringLiteral("성별"), QStringLiteral("직업"),
                    QStringLiteral("FaceImagePath"), QStringLiteral("FamilyImagePath")});
    cxGrid7->setColumnHidden(17, true);
    cxGrid7->setColumnHidden(18, true);
    cxGrid7->verticalHeader()->setDefaultSectionSize(100);
    cxGrid7->setIconSize(QSize(75, 100));
    cxGrid7->setMinimumHeight(260);
    connect(cxGrid7, &QTableWidget::cellClicked, this, [this](int row, int) { FamilyRowClick(row); });
    g->addWidget(cxGrid7, actionRow + 1, 0, 1, 5);

    connect(cxImage37, &QPushButton::clicked, this, &TFormPersonalView::SearchByName);
    connect(cxImage7, &QPushButton::clicked, this, &TFormPersonalView::ReloadByNumber);
    return box;
}

QWidget *TFormPersonalView::buildHistoryArea()
{
    HistoryBox = named(new QGroupBox(QStringLiteral("관련 기록 리스트"), this), "HistoryBox");
    auto *v = new QVBoxLayout(HistoryBox);

    LoadHistoryButton = named(new QPushButton(QStringLiteral("이력 불러오기"), HistoryBox), "LoadHistoryButton");
    DetailButton = named(new QPushButton(QStringLiteral("세부기록 클릭"), HistoryBox), "DetailButton");
    connect(LoadHistoryButton, &QPushButton::clicked, this, &TFormPersonalView::LoadHistoryClick);
    connect(DetailButton, &QPushButton::clicked, this, &TFormPersonalView::DetailButtonClick);
    DetailButton->installEventFilter(this);

    auto *history = new QHBoxLayout;
    for (const char *name : {"SpeedButton8", "SpeedButton7", "SpeedButton6", "TrainingHistoryButton"}) {
        static const QHash<QString, QString> texts = {{"SpeedButton8", "직분이력"},
                                                      {"SpeedButton7", "부서이력"},
                                                      {"SpeedButton6", "봉사이력"},
                                                      {"TrainingHistoryButton", "교육이력"}};
        auto *button = named(new QPushButton(texts.value(QLatin1String(name)), HistoryBox), name);
        addLaterScreenButton(button);
        history->addWidget(button);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LoadHistoryButton);
    buttons->addWidget(DetailButton);
    buttons->addLayout(history);
    buttons->addStretch();
    v->addLayout(buttons);

    JikbunGrid = grid(HistoryBox, "JikbunGrid",
                      {QStringLiteral("직분명"), QStringLiteral("취임일자"), QStringLiteral("취임교회"),
                       QStringLiteral("비고"), QStringLiteral("번호")});
    PartGrid =
        grid(HistoryBox, "PartGrid",
             {QStringLiteral("기간"), QStringLiteral("소속부서"), QStringLiteral("비고"), QStringLiteral("번호")});
    SimbangGrid = grid(HistoryBox, "SimbangGrid",
                       {QStringLiteral("심방일자"), QStringLiteral("방문목사"), QStringLiteral("심방대상자"),
                        QStringLiteral("심방주제")});
    SupportGrid =
        grid(HistoryBox, "SupportGrid",
             {QStringLiteral("기간"), QStringLiteral("봉사부서"), QStringLiteral("비고"), QStringLiteral("번호")});
    TrainingGrid = grid(HistoryBox, "TrainingGrid",
                        {QStringLiteral("교육기간"), QStringLiteral("교육과정"), QStringLiteral("교육기관"),
                         QStringLiteral("비고"), QStringLiteral("번호")});
    JikbunGrid->setColumnHidden(4, true);
    PartGrid->setColumnHidden(3, true);
    SupportGrid->setColumnHidden(3, true);
    TrainingGrid->setColumnHidden(4, true);

    auto *grids = new QGridLayout;
    const QList<std::pair<QString, QTableWidget *>> titled = {{QStringLiteral("직분취임이력"), JikbunGrid},
                                                              {QStringLiteral("소속부서 이력"), PartGrid},
                                                              {QStringLiteral("심방 이력"), SimbangGrid},
                                                              {QStringLiteral("봉사부서"), SupportGrid},
                                                              {QStringLiteral("교육/양육 이력"), TrainingGrid}};
    for (int i = 0; i < titled.size(); ++i) {
        auto *cell = new QVBoxLayout;
        cell->addWidget(new QLabel(titled[i].first, HistoryBox));
        cell->addWidget(titled[i].second);
        grids->addLayout(cell, i / 3, i % 3);
    }
    v->addLayout(grids);
    return HistoryBox;
}

void TFormPersonalView::DetailButtonClick()
{
    // The history area moves between its place under the member fields and the top of the view.
    m_contentLayout->removeWidget(HistoryBox);
    m_historyOnTop = !m_historyOnTop;
    m_contentLayout->insertWidget(m_historyOnTop ? 0 : 1, HistoryBox);
}

} // namespace orvela::membership
