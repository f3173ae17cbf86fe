#pragma once

#include <QStringList>

namespace orvela
{
class Report;
}

namespace papercheck
{

// Writes the report as a PDF on Letter and on A4 and lists what does not fit: a page of the wrong
// size, a word of the text layer outside its page, a different number of pages on the two papers.
// Empty when the report prints whole and alike on both.
QStringList misfits(const orvela::Report &report);

} // namespace papercheck
