#pragma once

#include "LaidOutReport.h"

#include <QDateTime>

namespace orvela
{

class RowSource;

// Lays the rows out on pages: bands in order, a page or column break where the next band does not
// fit, a group header kept with its first row and a group's last row kept with its footers, the
// page footer at the bottom of every page. printedAt is the date print-date elements show.
LaidOutReport layoutReport(const ReportDefinition &definition, const RowSource &rows, const QDateTime &printedAt);

} // namespace orvela
