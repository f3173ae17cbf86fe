#pragma once

#include "FinanceDataModule.h"

#include <QDialog>
#include <functional>

class QTableWidget;

namespace orvela::finance
{

// The modal list in which the user picks one member of a search result: the database grid over
// the caller's rows, or the string grid the web search fills. The row current when the dialog
// closes is the chosen member.
class TSearchedList : public QDialog
{
    Q_OBJECT
public:
    explicit TSearchedList(QWidget *parent = nullptr);

    // Shows the database grid over these rows, the first one current.
    void showRows(const QList<MemberRow> &rows);
    // Shows the string grid with the web search's rows, the first one current. While it is shown,
    // a click on a row or a move to it hands that row's number and name to rowPicked.
    void showWebRows(const QList<MemberRow> &rows, std::function<void(const QString &, const QString &)> rowPicked);

    // The current row of the shown grid; nullopt when it holds none.
    std::optional<MemberRow> current() const;

private:
    void buildLayout();
    // While the web rows are shown, hands the row clicked or moved to over to the caller.
    void handOverWebRow(int row);

    QTableWidget *m_databaseGrid = nullptr;
    QTableWidget *m_webGrid = nullptr;
    QList<MemberRow> m_rows;
    std::function<void(const QString &, const QString &)> m_rowPicked;
};

// The pick dialog the pledge screen makes anew for each search; the same list.
class TSearchedList1 : public TSearchedList
{
    Q_OBJECT
public:
    using TSearchedList::TSearchedList;
};

} // namespace orvela::finance
