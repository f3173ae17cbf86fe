#pragma once

#include "ContributionQueries.h"
#include "ContributionReports.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace orvela
{
class Report;
}

namespace orvela::finance
{

// A column of a result grid.
enum class GridColumn { MemberNumber, Day, Name, Type, Amount };

struct GridColumnTitle {
    GridColumn column;
    const char *title;
};

struct SortOption {
    const char *caption;
    ContributionOrder order;
};

// How one screen of the contribution query family differs from the others.
struct QueryScreenKind {
    const char *formName; // the form's objectName
    const char *caption;
    const char *reportTitle;
    // The search field a search needs; None lets any (also none) search.
    SearchField requiredField = SearchField::None;
    // The member search, the family choice and the name as the first search field.
    bool personScreen = false;
    // The ticked family list (the records per person and day).
    bool familyList = false;
    // The search field choice, type list and name box; the input-order list has none.
    bool searchControls = true;
    ContributionSelect select = ContributionSelect::Records;
    QList<SortOption> sorts;
    QList<GridColumnTitle> columns;
    // The report's name, date and type fields this screen prints (the amount and total always).
    QStringList reportFields;
    const char *memo = "";
};

// The contribution queries' base screen ("헌금종류별 기간별 총금액"): a period, a search field (a
// name or an offering type), a sort order; the result in a grid with its count and total, printed
// or exported from the same rows. The other query, approval, bulletin and input-order screens are
// this screen with their own kind and the steps they replace.
class TCashSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TCashSearch(TDM &dm, QWidget *parent = nullptr);
    ~TCashSearch() override;

    // "조  회": the required search field, the period, the search, then the grid with count and total.
    // False when a check refused the search (the grid is then cleared, or unchanged for the period).
    bool runSearch();
    // "출력미리보기" and "검색결과출력" (on some screens the two previews).
    enum class ReportButton { First, Second };
    virtual void outputReport(ReportButton button);
    // "Excel 화일저장": the grid as it is to a new workbook.
    virtual void exportToExcel();
    // The member search of the person screens: the pick dialog over the members whose name
    // contains the typed text.
    void searchMember();

    const QList<ContributionRow> &resultRows() const { return m_rows; }

protected:
    TCashSearch(TDM &dm, const QueryScreenKind &kind, QWidget *parent);

    // The result rows of the search as the chosen sort option orders them; nullopt when a check
    // refused it (the check has said why).
    virtual std::optional<QList<ContributionRow>> search(const ContributionFilter &filter);
    virtual void fillGrid();
    // The name a grid cell shows for a row.
    virtual QString displayName(const ContributionRow &row) const;
    // The warning when the required search field is not chosen.
    QString requiredFieldMessage() const;
    // The rows in one group per offering type (stable: each type keeps the order of the search).
    static QList<ContributionRow> groupedByType(QList<ContributionRow> rows);
    // The lists' export: for all offering types, when the user wants it, the wide grid made by
    // fillWide first (nothing is exported when it refuses); then the grid to a workbook.
    void exportWithWideChoice(const std::function<bool()> &fillWide);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Helpers the descendants share.
    SearchField searchField() const;
    QString searchText() const;
    // The period's two days in the machine's short date format, joined by the separator.
    QString periodText(const QString &separator) const;
    ContributionOrder chosenOrder() const;
    // The period check: the warning and nullopt when the first day is after the last.
    std::optional<ContributionFilter> checkedPeriod() const;
    void clearGrid();
    void setGridTitles(const QStringList &titles);
    void setCell(int row, int column, const QString &text, bool amount = false);
    void finishGrid();
    QString amountText(Cents cents) const;
    // Keeps the report and its rows for as long as the screen, then shows or prints it.
    void present(ReportDefinition definition, QList<ContributionRow> rows, bool anonymousAsName, ReportOutput output);
    // The search line of the reports: "검색기간 : first ~ last".
    QString searchPeriodLine() const;
    void addSideWidget(QWidget *widget);

    TDM &m_dm;
    const QueryScreenKind &m_kind;
    QList<ContributionRow> m_rows;
    QStringList m_types; // the church's offering types as loaded into the type list

    QDateEdit *m_firstDayEdit = nullptr;
    QDateEdit *m_lastDayEdit = nullptr;
    QComboBox *m_searchFieldCombo = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_memberSearchButton = nullptr;
    QComboBox *m_typeCombo = nullptr;
    QGroupBox *m_sortGroup = nullptr;
    QButtonGroup *m_sortChoice = nullptr;
    QGroupBox *m_familyGroup = nullptr;
    QButtonGroup *m_familyChoice = nullptr;
    QListWidget *m_familyList = nullptr;
    QLineEdit *m_chosenNumberEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_firstReportButton = nullptr;
    QPushButton *m_secondReportButton = nullptr;
    QPushButton *m_excelButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_totalEdit = nullptr;
    QLabel *m_totalLabel = nullptr;
    QLabel *m_unitLabel = nullptr;
    QLineEdit *m_countEdit = nullptr;
    QLabel *m_memoLabel = nullptr;

private:
    void buildLayout();
    void loadOfferingTypes();
    void applySearchField();
    // The members a person screen searches: the ticked family, the chosen member's family, or the
    // chosen member. Nullopt (after a message) when there is nobody to search for.
    std::optional<QList<int>> chosenMembers();
    void loadFamilyList(int perNum);

    QVBoxLayout *m_sideLayout = nullptr;
    std::optional<MemberRow> m_chosenMember;
    std::unique_ptr<ContributionRowSource> m_reportRows;
    std::unique_ptr<Report> m_report;
};

// "헌금종류별 개인별 총금액": one offering type's totals per person.
class TCashByName : public TCashSearch
{
    Q_OBJECT
public:
    explicit TCashByName(TDM &dm, QWidget *parent = nullptr);
};

// "헌금종류별 금액(입력순)": the single records, printed in two grouped reports.
class TCashByContriName : public TCashSearch
{
    Q_OBJECT
public:
    explicit TCashByContriName(TDM &dm, QWidget *parent = nullptr);
    void outputReport(ReportButton button) override;
};

// "개인별 일자별 헌금액": the records of a member and the ticked members of his family.
class TCashByPersonDay : public TCashSearch
{
    Q_OBJECT
public:
    explicit TCashByPersonDay(TDM &dm, QWidget *parent = nullptr);
};

// "개인별 종류별 헌금합계 조회": a member's (or his family's) totals per offering type.
class TCashByPersonContri : public TCashSearch
{
    Q_OBJECT
public:
    explicit TCashByPersonContri(TDM &dm, QWidget *parent = nullptr);
};

// The question before an export of every type in the wide form.
QString wideExportQuestion();

} // namespace orvela::finance
