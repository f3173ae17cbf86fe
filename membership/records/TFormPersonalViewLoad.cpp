// The member view: clearing, loading a member, the photo, the family, the name search and the
// history.
#include "TFormPersonalView.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "MemberPhoto.h"
#include "MemberSaveRules.h"
#include "Rights.h"
#include "ShellPaths.h"
#include "TMainForm.h"
#include "TSearchedList.h"
#include "TextCipher.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace orvela::membership
{

namespace
{

// The value of a member column; "Null" when the read did not carry the column at all.
struct Column {
    bool present = false;
    bool null = true;
    QString text;
    bool isNullOrEmpty() const { return null || text.isEmpty(); }
};

Column column(const ClientDataset &cds, const QString &name)
{
    Column c;
    if (cds.findField(name) < 0 || cds.isEmpty())
        return c;
    c.present = true;
    c.null = cds.isNull(name);
    c.text = cds.text(name);
    return c;
}

bool mayRead(const QString &kyogu, const QString &guyuk)
{
    return MainForm ? MainForm->IsRightRole(QStringLiteral("교적-조회"), kyogu, guyuk)
                    : isRightRole(glbUserInfo, QStringLiteral("교적-조회"), kyogu, guyuk);
}

void setControlText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *list = qobject_cast<QComboBox *>(control))
        list->setCurrentText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(text);
}

void fillRow(QTableWidget *grid, const QStringList &values)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < values.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(values[c]));
}

} // namespace

void TFormPersonalView::EditClear()
{
    for (QLineEdit *edit :
         {Edit1,  Edit2,  engName,   Edit3,     Edit4,     Edit6,     Edit7,     Edit10,    Edit12,
          Edit13, Edit21, Edit23,    Edit24,    Edit26,    Edit27,    Edit15,    Edit28,    Edit29,
          Edit14, Edit9,  MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5, MaskEdit6, MaskEdit7})
        edit->clear();
    Memo1->clear();
    Memo2->clear();
    for (QComboBox *list : {ComboBox8, ComboBox11, ComboBox12, ComboBox13, ComboBox14, Combokyogu, ComboBox5})
        list->setCurrentText(QString());

    Edit8->setText(QStringLiteral("0"));
    ComboGuyuk->setCurrentText(QStringLiteral("선택"));
    ComboBox1->setCurrentText(QStringLiteral("직분선택"));
    ComboBox2->setCurrentText(QStringLiteral("양"));
    ComboBox3->setCurrentText(QStringLiteral("기혼"));
    ComboBox4->setCurrentText(QStringLiteral("신급선택"));
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);

    for (QPushButton *button : {BitBtn1, MoveBtn, BitBtn7, BitBtn6, BitBtn8, ViewLocate})
        button->setEnabled(false);

    showPhotoFile(placeholderPhotoFile());
    m_ImageFileName.clear();
}

void TFormPersonalView::SearchName()
{
    const QString number = Edit1->text();
    bool whole = false;
    const int perId = number.trimmed().toInt(&whole);
    if (!whole)
        return; // no member number: the view keeps what it shows
    try {
        DM->db_mysql_getPersonInfobyID(number.trimmed(), cdPerson);
    } catch (const std::exception &) {
        return;
    }
    GetAttributes(perId, Edit2->text(), cdPerson);
}

void TFormPersonalView::GetAttributes(int PerID, const QString &PerName, ClientDataset &CDC)
{
    Q_UNUSED(PerID)
    Q_UNUSED(PerName)
    m_loaded.clear();

    // Number, codes and names.
    Edit1->setText(column(CDC, QStringLiteral("per_num")).text);
    const Column perCode = column(CDC, QStringLiteral("per_code"));
    const Column perNumMng = column(CDC, QStringLiteral("per_nummng"));
    m_memberCodesLoaded = perCode.present && perNumMng.present;
    Edit7->setText(perCode.text);
    if (perNumMng.present)
        Edit8->setText(perNumMng.null ? QStringLiteral("0") : QString::number(perNumMng.text.toInt()));
    Edit2->setText(column(CDC, QStringLiteral("Name")).text);
    const Column name2 = column(CDC, QStringLiteral("Name2"));
    if (!name2.null)
        engName->setText(name2.text);
    keepLoadedValue(Edit1);
    keepLoadedValue(Edit2);

    // The read right, bound to the member's own district and area.
    const Column kyogu = column(CDC, QStringLiteral("kyogu"));
    m_loadedKyogu = kyogu.isNullOrEmpty() ? QStringLiteral("NoValue") : kyogu.text;
    m_loadedGuyuk = column(CDC, QStringLiteral("guyuk")).text;
    if (!mayRead(m_loadedKyogu, m_loadedGuyuk)) {
        dialogs().warning(kRefusalNoInfoRight);
        return;
    }
    if (!kyogu.isNullOrEmpty())
        Combokyogu->setCurrentText(kyogu.text);
    keepLoadedValue(Combokyogu);

    // Every other field, in the table's order; a field without a value keeps what clearing left.
    struct Shown {
        const char *column;
        QWidget *control;
        bool emptyAllowed; // shown when not Null, even when empty
    };
    const Shown fields[] = {
        {"guyuk", ComboGuyuk, false},
        {"email", Edit14, false},
        {"RegistDay", MaskEdit6, true},
        {"Sex", ComboBox5, false},
        {"BirthDay", MaskEdit2, true},
        {"Lunar_Sun", ComboBox2, false},
        {"Wedding", ComboBox3, false},
        {"Singub", ComboBox4, false},
        {"Jikbun", ComboBox1, false},
        {"Home_Tel", MaskEdit3, false},
        {"Office_Tel", MaskEdit4, false},
        {"Hand_Phone", MaskEdit5, false},
        {"Post_num", MaskEdit1, false},
        {"Address", Edit3, false},
        {"state", ComboBox13, false},
        {"relation", ComboBox14, false},
        {"Leader", Edit4, false},
        {"Leader_tel", MaskEdit7, false},
        {"AppointDay", Edit6, false},
        {"youa_day", Edit13, false},
        {"school", Edit21, false},
        {"youa_man", Edit23, false},
        {"lastschool", Edit24, false},
        {"part_code", ComboBox8, false},
        {"support_part", ComboBox12, false},
        {"church", Edit26, false},
        {"major", Edit27, false},
        {"job", ComboBox11, false},
        {"carnum", Edit15, false},
        {"prechurch", Edit28, false},
        {"office_name", Edit29, false},
        {"etc", Memo1, false},
    };
    for (const Shown &field : fields) {
        Column value = column(CDC, QLatin1String(field.column));
        if (field.control == Edit13 && value.isNullOrEmpty())
            value = column(CDC, QStringLiteral("BAPTDAY"));
        const bool show = field.emptyAllowed ? !value.null : !value.isNullOrEmpty();
        if (show)
            setControlText(field.control, field.control == Edit3 ? DM->db_getURLdecoding(value.text) : value.text);
        keepLoadedValue(field.control);
    }

    // Age, map, temporary photo files, photo.
    Edit9->setText(koreanAge(MaskEdit2->text(), QDate::currentDate().year()));
    ViewLocate->setEnabled(!Edit3->text().isEmpty());
    for (const char *temp : {"/temp.jpg", "/temp.bmp"})
        QFile::remove(photoFolder() + QLatin1String(temp));
    const Column face = column(CDC, QStringLiteral("FaceImagePath"));
    if (!face.isNullOrEmpty())
        showMemberPhoto(Edit1->text(), face.text);
    else
        showPhotoFile(placeholderPhotoFile());

    for (QPushButton *button : {MoveBtn, BitBtn1, BitBtn6, BitBtn7, BitBtn8})
        button->setEnabled(true);

    // Family code: shown readable, kept as stored.
    const QString familyCode = column(CDC, QStringLiteral("family_code")).text;
    Edit12->setText(familyCode);
    Edit10->setText(DecryptWithKey(glbChurchCode, familyCode));
    m_loadedFamilyCode = Edit12->text();

    CheckBox2->setChecked(column(CDC, QStringLiteral("IsKyoguLeader")).text == QLatin1String("1"));
    CheckBox3->setChecked(column(CDC, QStringLiteral("IsGuyukLeader")).text == QLatin1String("1"));

    const std::pair<const char *, const char *> anniversaries[] = {
        {"YOUA_DAY", "유아세례 :"}, {"MARDAY", "입교일 :"}, {"STUDAY", "학습일 :"}, {"BaptDay", "세례일 :"}};
    for (const auto &[columnName, label] : anniversaries) {
        const Column day = column(CDC, QLatin1String(columnName));
        if (!day.isNullOrEmpty())
            Memo2->appendPlainText(QString::fromUtf8(label) + day.text);
    }

    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    UpdateFamily(Edit12->text());
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    if (MainForm)
        MainForm->SetLog(QStringLiteral("정보조회"), Edit1->text());
    isChanged = false;
}

void TFormPersonalView::keepLoadedValue(QWidget *control)
{
    m_loaded.insert(control, controlText(control));
}

QString TFormPersonalView::controlText(QWidget *control) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    return {};
}

void TFormPersonalView::showPhotoFile(const QString &file)
{
    m_shownPhoto = file;
    const QPixmap picture(file);
    umDBImage1->setPixmap(picture.isNull()
                              ? QPixmap()
                              : picture.scaled(umDBImage1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFormPersonalView::showMemberPhoto(const QString &perNum, const QString &storedAddress)
{
    try {
        showPhotoFile(memberPhotoFile(perNum, storedAddress, DM->serviceAddress().photoBase, &ImageExt));
    } catch (const std::exception &) {
        showPhotoFile(placeholderPhotoFile());
    }
}

void TFormPersonalView::UpdateFamily(const QString &FamilyCode)
{
    // A member without a family code has no family; the family read would list every such member.
    if (FamilyCode.trimmed().isEmpty()) {
        DM->cdFamily.emptyDataSet();
        cxGrid7->setRowCount(0);
        return;
    }
    try {
        DM->db_mysql_getPersonInfobyField(9, FamilyCode, DM->cdFamily);
    } catch (const std::exception &) {
        return; // the previous family stays in the grid
    }
    DM->cdFamily.locate(QStringLiteral("name"), Edit2->text(), LocateOptions{false, true});
    fillFamilyGrid();
}

void TFormPersonalView::fillFamilyGrid()
{
    ClientDataset &family = DM->cdFamily;
    const char *columns[] = {"PER_NUM",    "NAME",       "EMAIL",  "BIRTHDAY", "REGISTDAY",     "HOME_TEL",
                             "OFFICE_TEL", "HAND_PHONE", "SINGUB", "JIKBUN",   "KYOGU",         "GUYUK",
                             "RELATION",   "WEDDING",    "SEX",    "JOB",      "FaceImagePath", "FamilyImagePath"};
    const int current = family.currentRow();
    cxGrid7->setUpdatesEnabled(false);
    cxGrid7->setRowCount(0);
    for (int row = 0; row < family.recordCount(); ++row) {
        family.moveTo(row);
        QStringList values{QString()};
        for (const char *name : columns)
            values << (family.findField(QLatin1String(name)) < 0 ? QString() : family.text(QLatin1String(name)));
        fillRow(cxGrid7, values);
    }
    family.moveTo(current);
    // The photos come last, row by row, so the names show at once.
    for (int row = 0; row < cxGrid7->rowCount(); ++row) {
        const QString perNum = cxGrid7->item(row, 1)->text();
        const QString address = cxGrid7->item(row, 17)->text();
        QString file;
        try {
            file = familyPhotoFile(perNum, address, DM->serviceAddress().photoBase);
        } catch (const std::exception &) {
        }
        const QPixmap picture(file);
        if (!picture.isNull())
            cxGrid7->item(row, 0)->setIcon(QIcon(picture));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    cxGrid7->setUpdatesEnabled(true);
}

void TFormPersonalView::FamilyRowClick(int row)
{
    if (row < 0 || row >= DM->cdFamily.recordCount())
        return;
    DM->cdFamily.moveTo(row);
    const QString number = DM->cdFamily.text(QStringLiteral("per_num"));
    EditClear();
    Edit1->setText(number);
    SearchName();
}

void TFormPersonalView::SearchByName()
{
    ComboBox5->setFocus();
    if (Edit2->text().isEmpty())
        return;
    ClientDataset &found = DM->cdTmpPerson;
    int count = 0;
    try {
        count = DM->db_mysql_getPersonInfobyName(Edit2->text(), 1, found);
    } catch (const std::exception &) {
        count = 0;
    }
    if (count == 0) {
        dialogs().warning(QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다."));
        Edit2->setFocus();
        return;
    }
    if (!showSearchedList(found)) {
        Edit2->setFocus();
        return;
    }
    const QString number = found.text(QStringLiteral("per_num"));
    const QString name = found.text(QStringLiteral("Name"));
    EditClear();
    Edit1->setText(number);
    Edit2->setText(name);
    SearchName();
}

void TFormPersonalView::ReloadByNumber()
{
    const QString number = Edit1->text();
    EditClear();
    Edit1->setText(number);
    SearchName();
}

void TFormPersonalView::LoadHistoryClick()
{
    for (QTableWidget *grid : {JikbunGrid, PartGrid, SimbangGrid, SupportGrid, TrainingGrid})
        grid->setRowCount(0);

    // Visits come newest first; the grid shows the oldest first.
    try {
        ClientDataset visits;
        DM->db_mysql_getSimbanglistbyID(Edit12->text(), visits);
        for (int row = visits.recordCount() - 1; row >= 0; --row) {
            visits.moveTo(row);
            fillRow(SimbangGrid, {visits.text(QStringLiteral("sb_date")), visits.text(QStringLiteral("sb_pastor")),
                                  visits.text(QStringLiteral("sb_name")), visits.text(QStringLiteral("sb_subject"))});
        }
    } catch (const std::exception &) {
    }

    try {
        DM->db_mysql_getPersonRecordbyID(Edit1->text(), cdPersonRecord);
    } catch (const std::exception &) {
        return;
    }
    QString supportParts;
    QString currentOfficeDay;
    for (int row = 0; row < cdPersonRecord.recordCount(); ++row) {
        cdPersonRecord.moveTo(row);
        auto v = [this](const char *name) { return cdPersonRecord.text(QLatin1String(name)); };
        const QString section = v("recsection");
        if (section == QLatin1String("0")) {
            fillRow(JikbunGrid, {v("TermRecord"), v("JikbunDay"), v("Jikbunchurch"), v("Ext"), v("RecNo")});
            // Newest first: the first row naming the member's office is his current appointment.
            if (currentOfficeDay.isEmpty() && !v("TermRecord").isEmpty() && v("TermRecord") == ComboBox1->currentText())
                currentOfficeDay = v("JikbunDay");
        } else if (section == QLatin1String("1")) {
            fillRow(PartGrid, {v("Term"), v("TermRecord"), v("Ext"), v("RecNo")});
        } else if (section == QLatin1String("2")) {
            fillRow(SupportGrid, {v("term"), v("termrecord"), v("Ext"), v("recno")});
            supportParts += v("termrecord") + QLatin1Char(';');
        } else if (section == QLatin1String("4")) {
            fillRow(TrainingGrid, {v("Term"), v("TermRecord"), v("Jikbunchurch"), v("Ext"), v("RecNo")});
        }
    }
    if (!supportParts.isEmpty())
        ComboBox12->setCurrentText(supportParts);
    // The appointment date comes only from the office history, and never replaces a date typed in.
    if (Edit6->text().trimmed().isEmpty() && !currentOfficeDay.isEmpty())
        Edit6->setText(currentOfficeDay);
}

} // namespace orvela::membership
