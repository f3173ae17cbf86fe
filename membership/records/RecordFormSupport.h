#pragma once

#include "LoginState.h"
#include "TMainForm.h"

#include <QComboBox>
#include <QStringList>

// What the visit card, the history forms and the batch form ask of the main window and the code
// list, in one place.
namespace orvela::membership
{

// The CodeSValue of every code-list entry of one category, in code-list order.
inline QStringList codeListValues(int category)
{
    QStringList values;
    for (const TCodeMng &entry : glbCodeList)
        if (entry.CodeID == category)
            values << entry.CodeSValue;
    return values;
}

inline void refillList(QComboBox *list, int category)
{
    list->clear();
    list->addItems(codeListValues(category));
}

// The one rights check, for a member or family of this district and area.
inline bool userMay(const QString &functionName, const QString &kyogu, const QString &guyuk)
{
    return MainForm && MainForm->IsRightRole(functionName, kyogu, guyuk);
}

inline void writeLog(const QString &work, const QString &detail)
{
    if (MainForm)
        MainForm->SetLog(work, detail);
}

// Code-list categories the record forms offer.
namespace codes
{
constexpr int kMinisters = 2;
constexpr int kOffices = 8;
constexpr int kFaithGrades = 9;
constexpr int kDepartments = 10;
constexpr int kServiceDepartments = 11;
constexpr int kDistricts = 12;
constexpr int kAreas = 23;
constexpr int kTrainingCourses = 26;
} // namespace codes

} // namespace orvela::membership
