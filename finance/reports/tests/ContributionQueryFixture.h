#pragma once

#include "ContributionReports.h"
#include "FinanceTestBase.h"
#include "TCashSearch.h"

#include <QStringList>

namespace orvela::finance::testing
{

// The query and list screens over a few contributions of one early March, seeded for each test:
// a family of three and one other giver, a type counted out of the totals (지정헌금), a type whose
// name begins with another's (선교헌금2), an anonymous and a named gift of one giver to one type,
// a record entered last with the period's first day, a record just after the period and one of
// another church inside it. Amounts have cents, in dollars as the demo church keeps them.
class ContributionQueryTest : public FinanceTestBase
{
protected:
    static const QDate kFirstDay;
    static const QDate kLastDay;

    void SetUp() override;
    void TearDown() override;

    // Shown (so its type list is loaded) with the seeded period.
    template <typename Screen> std::unique_ptr<Screen> openScreen()
    {
        auto screen = std::make_unique<Screen>(*dm);
        screen->show();
        setPeriod(*screen, kFirstDay, kLastDay);
        return screen;
    }
    static void setPeriod(QWidget &screen, const QDate &first, const QDate &last);
    // Chooses the search field (-1 none, 0 이름, 1 헌금종류) and the type or the name.
    static void chooseField(QWidget &screen, int field, const QString &text = {});
    static void chooseSort(QWidget &screen, int option);
    // The grid's rows, cells joined with "|".
    static QStringList gridRows(QWidget &screen);
    static QStringList gridTitles(QWidget &screen);
    static QString boxText(QWidget &screen, const QString &name);
    // Picks the member of that name through the member search and its pick dialog.
    void pickMember(TCashSearch &screen, const QString &name);

    // The text of the report the last preview or print showed, and how it was shown.
    QString reportText() const { return m_reportText; }
    std::optional<ReportOutput> reportOutput() const { return m_reportOutput; }

private:
    QString m_reportText;
    std::optional<ReportOutput> m_reportOutput;
    std::unique_ptr<QTemporaryDir> m_pdfFolder;
};

} // namespace orvela::finance::testing
