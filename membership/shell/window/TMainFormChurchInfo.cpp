// Church information, field captions, the code-list reload, member numbers and lunar dates.
#include "TMainForm.h"

#include "ChurchInfo.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "WriteAnswers.h"

#include <algorithm>

namespace orvela::membership
{

namespace
{
// Linear scan for the first entry with this CodeID; duplicates further on are not looked at and
// end() means none was found. The iterator points into glbCodeList, so it must be used before
// anything appends to or reloads that list.
QList<TCodeMng>::iterator firstEntryOf(int codeId)
{
    return std::find_if(glbCodeList.begin(), glbCodeList.end(),
                        [codeId](const TCodeMng &entry) { return entry.CodeID == codeId; });
}
} // namespace

QString TMainForm::GetChurchInfo(int ID) const
{
    return churchInfoOf(glbCodeList, ID);
}

// Writes to the server first and changes glbCodeList only once the answer is accepted, so a
// refused write leaves the list as it was and returns false. An ID already in the list is updated
// through its REC_ID; an unknown one is inserted as a top-level code.
bool TMainForm::SetChurchInfo(int ID, const QString &Value)
{
    const auto entry = firstEntryOf(ID);
    if (entry != glbCodeList.end()) {
        if (!isAcceptedAnswer(DM->db_updateCodelist(
                {{QStringLiteral("recid"), QString::number(entry->REC_ID)}, {QStringLiteral("codesvalue"), Value}})))
            return false;
        entry->CodeSValue = Value;
        return true;
    }
    if (!isAcceptedAnswer(DM->db_insertCodelist({{QStringLiteral("codeparent"), QStringLiteral("0")},
                                                 {QStringLiteral("codelevel"), QStringLiteral("0")},
                                                 {QStringLiteral("codeid"), QString::number(ID)},
                                                 {QStringLiteral("codesvalue"), Value},
                                                 {QStringLiteral("churchcode"), glbChurchCode}})))
        return false;
    // The row's own number is known after the next reload.
    TCodeMng added;
    added.CodeID = ID;
    added.CodeSValue = Value;
    glbCodeList.append(added);
    return true;
}

// An empty stored text counts the same as no entry, so clearing a caption brings its default back.
QString TMainForm::GetItemCode(int ItemCode) const
{
    const QString stored = GetChurchInfo(ItemCode);
    return stored.isEmpty() ? defaultItemCaption(ItemCode) : stored;
}

// The result tells whether a caption was stored before the call, not whether the write succeeded;
// a caller that needs the outcome has to read the reply in answer.
bool TMainForm::CheckItemCode(int ItemCode, const QString &ItemName, QString *answer)
{
    if (!GetChurchInfo(ItemCode).isEmpty()) {
        UpdateItemCode(ItemCode, ItemName, answer);
        return true;
    }
    InsertItemCode(ItemCode, ItemName, answer);
    return false;
}

namespace
{
// Hands the raw reply to the caller even when it is a refusal; answer may be null. Success is the
// prefix "OK" after trimming, so " OK 12" passes and "ERROR" does not.
bool tookWrite(const QString &reply, QString *answer)
{
    if (answer)
        *answer = reply;
    return reply.trimmed().startsWith(QLatin1String("OK"));
}
} // namespace

// Sends the write but leaves glbCodeList alone, unlike SetChurchInfo, so GetItemCode may go on
// giving the earlier caption until the list is reloaded. With no matching entry recid goes out
// empty.
bool TMainForm::UpdateItemCode(int ItemCode, const QString &ItemName, QString *answer)
{
    const auto entry = firstEntryOf(ItemCode);
    const QString recId = entry == glbCodeList.end() ? QString() : QString::number(entry->REC_ID);
    return tookWrite(DM->db_updateCodelist({{QStringLiteral("recid"), recId},
                                            {QStringLiteral("codeid"), QString::number(ItemCode)},
                                            {QStringLiteral("codesvalue"), ItemName},
                                            {QStringLiteral("churchcode"), glbChurchCode}}),
                     answer);
}

bool TMainForm::InsertItemCode(int ItemCode, const QString &ItemName, QString *answer)
{
    return tookWrite(DM->db_insertCodelist({{QStringLiteral("codeid"), QString::number(ItemCode)},
                                            {QStringLiteral("codeparent"), QStringLiteral("0")},
                                            {QStringLiteral("codelevel"), QStringLiteral("0")},
                                            {QStringLiteral("codesvalue"), ItemName},
                                            {QStringLiteral("churchcode"), glbChurchCode}}),
                     answer);
}

// The signal follows the read, so slots connected to it find the list after the reload and not
// before.
void TMainForm::GetCodeListFromServer()
{
    DM->db_getCodeList();
    emit codeListReloaded();
}

int TMainForm::GetNextPerNum(int gbcode) const
{
    // Runs on the member entry's worker thread too: nothing escapes it, since an exception leaving
    // a worker would end the program.
    try {
        // A dataset local to this call keeps a worker thread away from the datasets the window
        // shows.
        ClientDataset numbers;
        numbers.setFields({textField(QStringLiteral("per_num"), 25)});
        DM->db_getPernum(numbers);
        QStringList texts;
        for (numbers.first(); !numbers.eof(); numbers.next())
            texts << numbers.text(0);
        return nextPerNum(texts, gbcode);
    } catch (...) {
        // Zero stands for a read that threw, so callers must not take it as a number to assign.
        return 0;
    }
}

void TMainForm::GetLunarDate1(const QString &SolarDate)
{
    convertLunar(SolarDate, _SolarDate1, _LunarDate1);
}

void TMainForm::GetLunarDate2(const QString &SolarDate)
{
    convertLunar(SolarDate, _SolarDate2, _LunarDate2);
}

// Cuts the date by position, so it must be shaped yyyy-MM-dd: "2024-03-05" gives 2024, 3 and 5. A
// part that is not a number becomes 0. The solar field is set before the conversion; when that
// throws, the message is shown and the lunar field keeps its earlier value.
void TMainForm::convertLunar(const QString &solarDate, QString &solarField, QString &lunarField)
{
    solarField = solarDate;
    TSolarDateRec solar;
    solar.Year = std::uint16_t(solarDate.mid(0, 4).toUShort());
    solar.Month = std::uint16_t(solarDate.mid(5, 2).toUShort());
    solar.Day = std::uint16_t(solarDate.mid(8, 2).toUShort());
    try {
        const TLunarDateRec lunar = FMakeCalendarCtrl->SolarToLunar(solar);
        // Month and day are padded to two digits so that the lunar text can be cut at the same
        // positions as the solar one.
        lunarField = QString::asprintf("%d-%.2d-%.2d", int(lunar.Year), int(lunar.Month), int(lunar.Day));
    } catch (const std::exception &error) {
        dialogs().information(QString::fromUtf8(error.what()));
    }
}

// Refreshes the global copies of four settings; another ID is ignored, and nothing is sent to the
// server here.
void TMainForm::keepChurchInfo(int ID, const QString &Value)
{
    if (ID == kItemDenomination)
        glbChurchGory = Value;
    else if (ID == kItemChurchName)
        glbChurchName = Value;
    else if (ID == kItemMessageUser)
        smsAccountUser = Value;
    else if (ID == kItemMessagePassword)
        smsAccountPassword = Value;
}

} // namespace orvela::membership
