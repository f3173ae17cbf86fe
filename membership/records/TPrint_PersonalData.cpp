/*
 * Builds the personal card of one member: captioned boxes, a photo frame and a table of the
 * family. `setMember()` copies the record and clears the anniversary and the service departments,
 * so those two are set after it. `report()` finds the household head in the family rows and then
 * calls `definition()`, which writes the member's values into the layout as fixed labels. Anything
 * set after `report()` therefore appears on the next card built, while the family table is read
 * through a row source.
 */
#include "TPrint_PersonalData.h"

#include "DataModule.h"
#include "LoginState.h"
#include "TextCipher.h"

namespace orvela::membership
{

namespace
{

// The member's boxes in reading order: the field, its caption, and the item code whose church
// caption replaces it (0: fixed).
struct CardField {
    const char *field;
    const char *caption;
    // `FormShow()` stores no caption under 0, so looking up 0 in `m_captions` always falls back to
    // the built-in caption.
    int itemCode;
};

// The order here decides the position on the card. The twelve boxes before ADDRESS fill rows 0 to
// 5, ADDRESS takes row 6, the next nineteen run from row 7 to the first column of row 16, and ETC
// takes row 17.
const CardField kCardFields[] = {
    {"PER_NUM", "번    호", 0},        {"NAME", "성   명", 0},          {"NAME2", "영문이름", 0},
    {"BIRTHDAY", "생년월일", 0},       {"SEX", "성   별", 0},           {"HOME_TEL", "전   화", 0},
    {"FAMILY_CODE", "세대주", 0},      {"HAND_PHONE", "핸드폰", 0},     {"KYOGU", "소속교구", 116},
    {"GUYUK", "구  역", 115},          {"POST_NUM", "우편번호", 0},     {"SINGUB", "신   급", 0},
    {"ADDRESS", "주   소", 0},         {"YOUA_DAY", "세례일", 105},     {"YOUA_MAN", "세례자", 106},
    {"LEADER", "인도자", 0},           {"REGISTDAY", "등 록 일", 0},    {"PRECHURCH", "전교회", 109},
    {"SCHOOL", "학   력", 110},        {"LASTSCHOOL", "최종학교", 111}, {"MAJOR", "전   공", 112},
    {"WEDDING", "결혼유무", 0},        {"EMAIL", "E-Mail", 0},          {"JOB", "직   업", 108},
    {"OFFICE_NAME", "직장명", 114},    {"OFFICE_TEL", "직장전화", 0},   {"CARNUM", "자동차번호", 113},
    {"JIKBUN", "직    분", 0},         {"APPOINTDAY", "취임일자", 101}, {"PART_CODE", "소속부서", 102},
    {"support_part", "봉사부서", 103}, {"anniversary", "기념일", 0},    {"ETC", "메모사항", 0},
};

struct FamilyColumn {
    const char *caption;
    const char *field;
    qreal width;
};

// The widths add up to 190, the width of the card's title and footer labels.
const FamilyColumn kFamilyColumns[] = {
    {"관계", "RELATION", 13}, {"성    명", "NAME", 18},     {"성 별", "SEX", 10},          {"생년월일", "BIRTHDAY", 19},
    {"결혼", "WEDDING", 10},  {"직업", "JOB", 16},          {"섬기는 교회", "CHURCH", 20}, {"신  급", "SINGUB", 14},
    {"직  분", "JIKBUN", 14}, {"핸드폰", "HAND_PHONE", 24}, {"E-Mail", "EMAIL", 32},
};

constexpr qreal kRowHeight = 8, kCaptionWidth = 22, kValueWidth = 52, kPhotoWidth = 40, kPhotoHeight = 53;

} // namespace

TPrint_PersonalData::TPrint_PersonalData() = default;
TPrint_PersonalData::~TPrint_PersonalData() = default;

// Starts from an empty map, so captions of an earlier call don't linger. Without a callback, or
// where it returns an empty text, the built-in caption of the box stays.
void TPrint_PersonalData::FormShow(const ChurchCaption &caption)
{
    m_captions.clear();
    // Each non-zero item code in `kCardFields` has to be listed here too; a code missing from this
    // list would keep its built-in caption whatever the church has set.
    for (int item : {101, 102, 103, 105, 106, 108, 109, 110, 111, 112, 113, 114, 115, 116}) {
        const QString own = caption ? caption(item) : QString();
        if (!own.isEmpty())
            m_captions.insert(item, own);
    }
}

void TPrint_PersonalData::setAnniversary(const QString &name, const QString &date)
{
    m_anniversaryName = name;
    m_anniversaryDate = date;
}

void TPrint_PersonalData::setMember(const ClientDataset &member, const QImage &photo)
{
    try {
        TDM::db_convert(member, cdPerson);
    } catch (const std::exception &) {
        // A failed copy leaves an empty record, for which `memberText()` returns empty texts, so
        // the card can't show the previous member's details beside the new photo.
        cdPerson.emptyDataSet();
    }
    m_photo = photo;
    // Both belong to the previous member and would otherwise be printed on this one's card. The
    // church line and the captions are kept, since they don't depend on the member.
    setAnniversary({}, {});
    m_serviceDepartments.clear();
}

// Gives an empty text when there is no record or the field is unknown, so a box without data
// prints blank. The two special fields are matched without regard to case.
QString TPrint_PersonalData::memberText(const QString &field) const
{
    if (cdPerson.isEmpty() || cdPerson.findField(field) < 0)
        return {};
    const QString text = cdPerson.text(field);
    // The address is decoded by the data module; without one it is returned in its stored form.
    if (field.compare(QLatin1String("ADDRESS"), Qt::CaseInsensitive) == 0)
        return DM ? DM->db_getURLdecoding(text) : text;
    if (field.compare(QLatin1String("FAMILY_CODE"), Qt::CaseInsensitive) == 0)
        return DecryptWithKey(glbChurchCode, text);
    return text;
}

orvela::ReportDefinition TPrint_PersonalData::definition() const
{
    using orvela::ReportElement;
    orvela::ReportDefinition report;
    report.documentName = QStringLiteral("개인정보출력");
    // Two boxes a row; the address and the memo take a row of their own.
    const auto isWide = [](const QString &field) {
        return field == QLatin1String("ADDRESS") || field == QLatin1String("ETC");
    };
    QList<QPair<int, int>> places; // row and column of each box
    int row = 0, column = 0;
    for (const CardField &box : kCardFields) {
        const bool wide = isWide(QLatin1String(box.field));
        // A wide box can't start in the second column, so a half-filled row is closed first. This
        // happens before ETC, where the anniversary box stands alone in row 16.
        if (wide && column != 0) {
            ++row;
            column = 0;
        }
        places.append({row, column});
        // `++column` runs for narrow boxes only: the first moves on to column 1, the second makes
        // it 2 and starts a new row.
        if (wide || ++column == 2) {
            ++row;
            column = 0;
        }
    }
    // A last row with one box still counts. With the present table this gives 18 rows and a title
    // height of 16 + 18 * 8 + 6 = 166.
    const int rows = row + (column != 0 ? 1 : 0);
    report.title.height = 16 + rows * kRowHeight + 6;
    report.title.add(ReportElement::label(QStringLiteral("개인 교적 카드"), {0, 0, 190, 12})
                         .fontSize(18)
                         .bold()
                         .aligned(Qt::AlignCenter));

    // Counts along with the second pass over `kCardFields`, so `places[index]` is the position
    // worked out for the same box.
    int index = 0;
    for (const CardField &box : kCardFields) {
        const qreal left = places[index].second * (kCaptionWidth + kValueWidth);
        const qreal top = 16 + places[index].first * kRowHeight;
        // A wide value also covers the second column's caption: 22 + 2 * 52 = 126, which with its
        // own caption makes 148, the width of two normal boxes.
        const qreal valueWidth = isWide(QLatin1String(box.field)) ? kCaptionWidth + 2 * kValueWidth : kValueWidth;
        const QString caption = m_captions.value(box.itemCode, QString::fromUtf8(box.caption));
        const QString field = QLatin1String(box.field);
        // Four boxes don't print a plain member field: the departments and the anniversary come
        // from the setters, FAMILY_CODE shows the head's name instead of the code, and BIRTHDAY
        // has LUNAR_SUN appended. Trimming removes the joining space when one part is empty.
        QString value;
        if (field == QLatin1String("support_part"))
            value = m_serviceDepartments;
        else if (field == QLatin1String("anniversary"))
            value = (m_anniversaryName + QLatin1Char(' ') + m_anniversaryDate).trimmed();
        else if (field == QLatin1String("FAMILY_CODE"))
            value = m_householdHead;
        else if (field == QLatin1String("BIRTHDAY"))
            value = (memberText(field) + QLatin1Char(' ') + memberText(QStringLiteral("LUNAR_SUN"))).trimmed();
        else
            value = memberText(field);
        report.title.add(ReportElement::frame({left, top, kCaptionWidth, kRowHeight}));
        report.title.add(ReportElement::label(caption, {left + 1, top, kCaptionWidth - 2, kRowHeight})
                             .fontSize(8)
                             .aligned(Qt::AlignCenter)
                             .named(QStringLiteral("caption_") + field));
        report.title.add(ReportElement::frame({left + kCaptionWidth, top, valueWidth, kRowHeight}));
        report.title.add(ReportElement::label(value, {left + kCaptionWidth + 1, top, valueWidth - 2, kRowHeight})
                             .fontSize(8)
                             .named(QStringLiteral("value_") + field));
        ++index;
    }
    // The photo stands right of both box columns: 2 * (22 + 52) + 2 = 150, and its width of 40
    // ends at 190. Its frame is drawn even when there is no photo.
    const qreal photoLeft = 2 * (kCaptionWidth + kValueWidth) + 2;
    report.title.add(ReportElement::frame({photoLeft, 16, kPhotoWidth, kPhotoHeight}));
    if (!m_photo.isNull())
        report.title.add(ReportElement::imageOf(m_photo, {photoLeft, 16, kPhotoWidth, kPhotoHeight}).named("photo"));

    // The upper 8 hold the section heading and the lower 8 the column captions. The detail cells
    // reuse the same `left` and width, which keeps them under their captions.
    report.columnHeader.height = 16;
    report.columnHeader.add(ReportElement::label(QStringLiteral("가  족  사  항"), {0, 0, 190, 8}).bold());
    report.detail.height = 7;
    qreal left = 0;
    for (const FamilyColumn &column : kFamilyColumns) {
        const QRectF header{left, 8, column.width, 8};
        report.columnHeader.add(ReportElement::frame(header));
        report.columnHeader.add(ReportElement::label(QString::fromUtf8(column.caption), header)
                                    .fontSize(8)
                                    .bold()
                                    .aligned(Qt::AlignCenter));
        const QRectF cell{left, 0, column.width, 7};
        report.detail.add(ReportElement::frame(cell));
        report.detail.add(
            ReportElement::field(QLatin1String(column.field), cell.adjusted(0.5, 0, -0.5, 0)).fontSize(7));
        left += column.width;
    }
    report.pageFooter.height = 10;
    report.pageFooter.add(
        ReportElement::label(m_churchLine, {0, 0, 190, 8}).aligned(Qt::AlignRight).named(QStringLiteral("church")));
    return report;
}

// Returns the name in the first row whose trimmed relation matches. The result is empty when
// either column is absent or no row matches.
QString TPrint_PersonalData::householdHeadName(const ClientDataset &family)
{
    const int relation = family.findField(QStringLiteral("RELATION"));
    const int name = family.findField(QStringLiteral("NAME"));
    if (relation < 0 || name < 0)
        return {};
    for (int row = 0; row < family.recordCount(); ++row) {
        if (family.valueAt(row, relation).toString().trimmed() == QLatin1String("세대주"))
            return family.valueAt(row, name).toString();
    }
    return {};
}

orvela::Report &TPrint_PersonalData::report(const ClientDataset &family)
{
    // The old report goes before the rows it was built on. The head's name must be known before
    // `definition()` runs, because that copies it into a label.
    m_report.reset();
    m_householdHead = householdHeadName(family);
    m_familyRows = std::make_unique<DatasetRowSource>(family);
    m_report = std::make_unique<orvela::Report>(definition(), *m_familyRows);
    return *m_report;
}

} // namespace orvela::membership
