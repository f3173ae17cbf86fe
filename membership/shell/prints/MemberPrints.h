#pragma once

#include "ReportDefinition.h"
#include "RowSource.h"

#include <QPointer>
#include <functional>
#include <span>

class QAbstractItemModel;

namespace orvela
{
class ClientDataset;
}

// The membership client's two printed reports: the blank registration card and the list of all
// registered members; and the member list grid's own print.

namespace orvela::membership
{

// The church's own caption of a customisable item, empty when the church kept the card's text.
using ChurchCaption = std::function<QString(int itemCode)>;

// "교적카드": the card to fill in by hand; footer is the church's denomination and name.
orvela::ReportDefinition registrationCardDefinition(const ChurchCaption &caption, const QString &footer);

// "등록 교인 전체 목록": one line per member, grouped by the first two characters of the name.
orvela::ReportDefinition memberListDefinition(const QString &reportTitle);

// One column of a member list print: its heading, the member field it shows and its width in mm.
struct PrintedColumn {
    const char *caption;
    const char *field;
    qreal width;
};
// The member list prints' columns, left to right (bold 8-point headings over 7-point fields),
// and their "총인원 :" line with the count of members printed.
void addMemberColumns(orvela::ReportDefinition &report, std::span<const PrintedColumn> columns);
void addHeadCount(orvela::ReportDefinition &report);

// The member list grid as shown: one column per grid column (the photo column left out).
orvela::ReportDefinition gridListDefinition(const QAbstractItemModel &grid, const QString &title);

// A dataset's records (through its filter) as report rows.
class DatasetRowSource : public orvela::RowSource
{
public:
    explicit DatasetRowSource(const orvela::ClientDataset &dataset) : m_dataset(dataset) {}
    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, const QString &field) const override;

private:
    const orvela::ClientDataset &m_dataset;
};

} // namespace orvela::membership
