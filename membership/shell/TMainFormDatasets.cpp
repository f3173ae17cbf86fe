// The main window's in-memory datasets: today's birthdays, the group tree and the statistics.
#include "TMainForm.h"

#include <QStringList>

namespace orvela::membership
{

namespace
{

// Every column is a text field, whatever it holds, and the number beside each name is passed on as
// its size. The columns keep the order of the table.
QList<DatasetField> birthdayFields()
{
    static const QList<std::pair<const char *, int>> layout = {
        {"NAME", 30},       {"NAME2", 30},         {"KYOGU", 25},          {"GUYUK", 25},
        {"HOME_TEL", 25},   {"HAND_PHONE", 25},    {"EMAIL", 25},          {"REGISTDAY", 20},
        {"BIRTHDAY", 20},   {"SEX", 25},           {"SINGUB", 25},         {"JIKBUN", 25},
        {"PART_CODE", 25},  {"JOB", 25},           {"OFFICE_TEL", 25},     {"OFFICE_NAME", 25},
        {"ADDRESS", 225},   {"PER_NUM", 25},       {"PER_CODE", 25},       {"PER_NUMMNG", 25},
        {"STATE", 25},      {"FAMILY_CODE", 50},   {"FaceImagePath", 100}, {"FAMILYIMAGEPATH", 100},
        {"RecID", 20},      {"support_part", 20},  {"Leader", 25},         {"major", 25},
        {"lunar_sun", 25},  {"wedding", 25},       {"post_num", 25},       {"relation", 25},
        {"leader_tel", 25}, {"appointday", 25},    {"youa_day", 25},       {"baptday", 25},
        {"school", 25},     {"youa_man", 20},      {"lastschool", 25},     {"church", 25},
        {"carnum", 25},     {"prechurch", 25},     {"etc", 250},           {"long", 25},
        {"lat", 25},        {"IsKyoguLeader", 25}, {"IsGuyukLeader", 25},  {"Marday", 25},
        {"Studay", 25},
    };
    QList<DatasetField> fields;
    for (const auto &[name, size] : layout)
        fields << textField(QString::fromLatin1(name), size);
    return fields;
}

// A text key column followed by whole-number columns.
QList<DatasetField> keyAndNumbers(const QString &key, int keySize, const QStringList &numbers)
{
    // The key comes first, and the number columns follow in the order given.
    QList<DatasetField> fields{textField(key, keySize)};
    for (const QString &name : numbers)
        fields << typedField(name, FieldType::Integer);
    return fields;
}

// Appends the total column to any list of names; getRegist3 passes years through it as well.
QStringList months(const QStringList &names, const QString &total)
{
    return names + QStringList{total};
}

// Gives Mon1 to Mon12, with a capital M and no leading zero.
QStringList monthNames()
{
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << QStringLiteral("Mon%1").arg(m);
    return names;
}

} // namespace

void TMainForm::defineDatasets()
{
    // Each on its own: one that cannot be defined leaves the others usable.
    const auto define = [](ClientDataset &dataset, const QString &name, const auto &fields) {
        // The fields arrive as a function, not as a finished list, so that building the list also
        // happens inside the try. An exception from either step ends here and the next dataset is
        // still defined.
        try {
            // The name is set first, so a dataset whose fields fail can still be told apart by it.
            dataset.setObjectName(name);
            dataset.setFields(fields());
        } catch (const std::exception &) {
        }
    };
    // The function itself is passed, without a call; define calls it.
    define(cdBirth, QStringLiteral("cdBirth"), birthdayFields);
    define(cdTableTree, QStringLiteral("cdTableTree"), [] {
        return QList<DatasetField>{textField(QStringLiteral("REC_ID"), 20), textField(QStringLiteral("CodeFValue"), 25),
                                   textField(QStringLiteral("CodeParent"), 25)};
    });
    // Spelled out instead of using monthNames() because this dataset has mon7 to mon10 and total
    // in lower case. seriesLabel accepts both spellings of the months.
    define(getKyogu, QStringLiteral("getKyogu"), [] {
        return keyAndNumbers(QStringLiteral("kyogu"), 25,
                             {QStringLiteral("Mon1"), QStringLiteral("Mon2"), QStringLiteral("Mon3"),
                              QStringLiteral("Mon4"), QStringLiteral("Mon5"), QStringLiteral("Mon6"),
                              QStringLiteral("mon7"), QStringLiteral("mon8"), QStringLiteral("mon9"),
                              QStringLiteral("mon10"), QStringLiteral("Mon11"), QStringLiteral("Mon12"),
                              QStringLiteral("total")});
    });
    // The key, twelve months and Total make 14 columns. The two attendance datasets below have the
    // same shape and differ from this one only in the name of the key.
    define(getSimbang, QStringLiteral("getSimbang"),
           [] { return keyAndNumbers(QStringLiteral("sb_gyogu"), 25, months(monthNames(), QStringLiteral("Total"))); });
    define(getAttend1, QStringLiteral("getAttend1"),
           [] { return keyAndNumbers(QStringLiteral("prayname"), 25, months(monthNames(), QStringLiteral("Total"))); });
    define(getAttend2, QStringLiteral("getAttend2"),
           [] { return keyAndNumbers(QStringLiteral("kyogu"), 25, months(monthNames(), QStringLiteral("Total"))); });
    // One number for each period; getRegist2 has the same two columns.
    define(getRegist1, QStringLiteral("getRegist1"),
           [] { return keyAndNumbers(QStringLiteral("period"), 25, {QStringLiteral("Total")}); });
    define(getRegist2, QStringLiteral("getRegist2"),
           [] { return keyAndNumbers(QStringLiteral("period"), 25, {QStringLiteral("Total")}); });
    define(getRegist3, QStringLiteral("getRegist3"), [] {
        QStringList years;
        // Both ends are included, so the columns run from Y2001 to Y2018: 18 years, which with the
        // key and Total make 20 columns. A year outside this range has no column of its own.
        for (int year = 2001; year <= 2018; ++year)
            years << QStringLiteral("Y%1").arg(year);
        return keyAndNumbers(QStringLiteral("part_code"), 25, months(years, QStringLiteral("Total")));
    });
}

} // namespace orvela::membership
