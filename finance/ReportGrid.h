#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>

class QDateEdit;
class QTableWidget;
class QWidget;

// Small routines the budget, cash book and statistics grids share.
namespace orvela::finance
{

// A date box of a search period: calendar pop-up, "yyyy-MM-dd", under the given control name.
QDateEdit *makePeriodPicker(const QString &objectName, QWidget *parent);
// Writes a read-only cell, right-aligned when asked.
void setGridText(QTableWidget *grid, int row, int column, const QString &text, bool right = false);
// A grid of whole-row selection without editing, with these column captions.
QTableWidget *makeReportGrid(const QString &objectName, const QStringList &captions, QWidget *parent);
// The grid amount of the dollar option ("###,###.##" or "###,###"; zero shows empty).
QString gridAmount(Cents cents);
// spent / budget * 100 rounded, followed by "%"; empty when the budget is not above zero.
QString ratioText(Cents spent, Cents budget);
// The grid export shared by the finance lists: a workbook, then the completion message.
void exportGrid(QTableWidget *grid, const QString &title);

} // namespace orvela::finance
