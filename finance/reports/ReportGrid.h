#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QTableWidget;
class QWidget;

// Small routines the budget, cash book and statistics grids share.
namespace orvela::finance
{

// A date box of a search period: calendar pop-up, "yyyy-MM-dd", under the given control name.
QDateEdit *makePeriodPicker(const QString &objectName, QWidget *parent);
// The search row of the period lists: "■ 검색결과 - 조회기간 : [from] 부터 [to] 까지", the two boxes
// made as DateTimePicker1 and DateTimePicker2; the caller adds its buttons to the row.
QHBoxLayout *makeResultPeriodRow(QWidget *parent, QDateEdit *&from, QDateEdit *&to);
// The bold title panel over a budget screen.
QLabel *makeScreenTitle(const QString &text, QWidget *parent);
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
