// Member rows of the service's answers land in the member layout's fields by their tag names.
#include "ClientDataset.h"
#include "MemberColumns.h"
#include "RowDocument.h"
#include "RowReader.h"

#include <gtest/gtest.h>

using namespace orvela;
using namespace orvela::common;
using namespace orvela::membership;

namespace
{

QString document(const QString &rows)
{
    return QStringLiteral("<?xml version='1.0' encoding='euc-kr'?><result>") + rows + QStringLiteral("</result>");
}

TEST(RowReaderTest, MemberColumnsGoToTheFieldsOfTheirNames)
{
    RowDocument doc;
    QString row;
    for (const QString &tag : memberTags())
        row += QStringLiteral("<%1>%1-value</%1>").arg(tag);
    row.replace("ADDRESS-value", "12+Main+St%2C+%EC%84%9C%EC%9A%B8+1%2B1");
    row.replace("KYOGU-value", "1교구");
    doc.load(document("<row>" + row + "</row>"));

    ClientDataset cds;
    cds.setFields(memberDatasetLayout());
    NamedRead read;
    read.tags = memberTags();
    read.cipherKey = "demo_7351";
    ASSERT_EQ(fillByName(doc, cds, read), 1);
    cds.first();
    EXPECT_EQ(cds.text("KYOGU"), "1교구");
    EXPECT_EQ(cds.text("NAME2"), "");
    EXPECT_EQ(cds.text("PER_CODE"), "");
    EXPECT_EQ(cds.text("PER_NUMMNG"), "");
    EXPECT_EQ(cds.text("RecID"), "RECID-value");
    EXPECT_EQ(cds.text("long"), "LON-value") << "LON goes to long where there is no lon";
    // URL form decoded, and a "+" that was stored as a character reads back as a space.
    EXPECT_EQ(cds.text("ADDRESS"), "12 Main St, 서울 1 1");
}

} // namespace
