/*
 * Fixes the names and the order of the member columns for the datasets, the service's answers and
 * the direct SQL reads. The three lists follow the same sequence but differ in length: the dataset
 * has 49 fields, the select list leaves out PER_CODE and PER_NUMMNG, and the tags leave out NAME2
 * as well. A position in one list is therefore not a position in another. A new column has to be
 * placed in each list that should carry it.
 */
#include "MemberColumns.h"

namespace orvela::membership
{

QList<DatasetField> memberDatasetLayout()
{
    // The order is part of the contract, because callers may set fields by number: NAME is 0,
    // ADDRESS 16, PER_NUM 17 and STATE 20. A column put in the middle shifts every later number.
    // The field called "long" here is LON in the tags and lon in the select list.
    static const QList<std::pair<const char *, int>> columns = {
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
        {"Studay", 25}};
    QList<DatasetField> fields;
    for (const auto &[name, width] : columns)
        fields.append(textField(QString::fromLatin1(name), width));
    return fields;
}

QList<DatasetField> removedMemberDatasetLayout()
{
    // Starting from the member layout keeps fields 0 to 48 at the same numbers; the three added
    // ones become 49, 50 and 51.
    QList<DatasetField> fields = memberDatasetLayout();
    for (const char *name : {"Out_date", "Out_Reason", "Death_date"})
        fields.append(textField(QString::fromLatin1(name), 25));
    return fields;
}

QList<DatasetField> codeListDatasetLayout()
{
    QList<DatasetField> fields;
    // REC_ID and CodeLevel are text here too, though TCodeMng holds them as numbers.
    for (const char *name : {"REC_ID", "CodeParent", "CodeFValue", "CodeSValue", "CodeLevel", "CodeCharged",
                             "CodeCharged2", "CodeUserName"})
        fields.append(textField(QString::fromLatin1(name), 25));
    return fields;
}

const QStringList &memberTags()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QStringList tags = {
        "NAME",          "KYOGU",         "GUYUK",      "HOME_TEL",  "HAND_PHONE",  "EMAIL",         "REGISTDAY",
        "BIRTHDAY",      "SEX",           "SINGUB",     "JIKBUN",    "PART_CODE",   "JOB",           "OFFICE_TEL",
        "OFFICE_NAME",   "ADDRESS",       "PER_NUM",    "STATE",     "FAMILY_CODE", "FaceImagePath", "FAMILYIMAGEPATH",
        "RECID",         "SUPPORT_PART",  "LEADER",     "MAJOR",     "LUNAR_SUN",   "WEDDING",       "POST_NUM",
        "RELATION",      "LEADER_TEL",    "APPOINTDAY", "YOUA_DAY",  "BAPTDAY",     "SCHOOL",        "YOUA_MAN",
        "LASTSCHOOL",    "CHURCH",        "CARNUM",     "PRECHURCH", "ETC",         "LON",           "LAT",
        "ISKYOGULEADER", "ISGUYUKLEADER", "MARDAY",     "STUDAY"};
    return tags;
}

const QStringList &memberTagsAsColumns()
{
    static const QStringList tags = [] {
        // Takes entries 0 to 20, NAME to FAMILYIMAGEPATH, which are spelled alike in both lists.
        // The 25 names below bring the total back to 46, so entry i means the same value in both:
        // entry 21 is RECID there and RecID here. A tag added among the first 21 needs this count
        // raised.
        QStringList list = memberTags().mid(0, 21);
        list << "RecID"
             << "support_part"
             << "Leader"
             << "major"
             << "lunar_sun"
             << "wedding"
             << "post_num"
             << "relation"
             << "leader_tel"
             << "appointday"
             << "youa_day"
             << "baptday"
             << "school"
             << "youa_man"
             << "lastschool"
             << "church"
             << "carnum"
             << "prechurch"
             << "etc"
             << "lon"
             << "lat"
             << "IsKyoguLeader"
             << "IsGuyukLeader"
             << "Marday"
             << "Studay";
        return list;
    }();
    return tags;
}

const QString &memberSelectList()
{
    // Each CAST is given its column's own name again, since the result column would otherwise be
    // named after the expression. STATE is column 18 here but field 20 in the dataset.
    static const QString list = QStringLiteral(
        "NAME, NAME2, KYOGU, GUYUK, HOME_TEL, HAND_PHONE, EMAIL, REGISTDAY, BIRTHDAY, SEX, SINGUB, JIKBUN, "
        "PART_CODE, JOB, OFFICE_TEL, OFFICE_NAME, ADDRESS, CAST(PER_NUM AS CHAR) AS PER_NUM, STATE, FAMILY_CODE, "
        "faceimagepath, FAMILYIMAGEPATH, CAST(RecID AS CHAR) AS RecID, support_part, Leader, major, lunar_sun, "
        "wedding, post_num, relation, leader_tel, appointday, youa_day, baptday, school, youa_man, lastschool, "
        "church, carnum, prechurch, etc, lon, lat, CAST(IsKyoguLeader AS CHAR) AS IsKyoguLeader, "
        "CAST(IsGuyukLeader AS CHAR) AS IsGuyukLeader, Marday, Studay");
    return list;
}

} // namespace orvela::membership
