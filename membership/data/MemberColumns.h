#pragma once

#include "DatasetField.h"

#include <QList>
#include <QString>
#include <QStringList>

// The member record as the data module's datasets, its SQL reads and the service's answers hold it.

namespace orvela::membership
{

// The 49 text fields of the member datasets (cdPerson, cdPersonAll, cdRecordPerson, cdTmpPerson,
// cdFamily), with their widths.
QList<DatasetField> memberDatasetLayout();
// The member fields followed by Out_date, Out_Reason and Death_date (cdTmpDel).
QList<DatasetField> removedMemberDatasetLayout();
// REC_ID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged, CodeCharged2, CodeUserName.
QList<DatasetField> codeListDatasetLayout();

// The 46 tags of a member row in the service's member answers, in reading order.
const QStringList &memberTags();
// The same tags as SearchPersonDate.php spells them (the database's columns from RecID on).
const QStringList &memberTagsAsColumns();

// The select list of every direct member read: the 47 member columns in their fixed order, the
// date columns as dates and every other column as text.
const QString &memberSelectList();

} // namespace orvela::membership
