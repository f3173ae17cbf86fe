/*
 * Shows a caller's dataset as a modal pick list and leaves the picked row as that dataset's
 * current record. A DatasetModel feeds a proxy that holds the dialog's own column titles, and the
 * grid shows that proxy with just the listed fields visible. Selection changes move the dataset's
 * cursor, so the caller reads the choice from the dataset, while the dialog's result tells whether
 * to act on it. setDataSource has to run before the dialog is shown, because FormShow sets titles,
 * widths and the first selection and returns at once when there is no model.
 */
#include "TSearchedList.h"

#include "ClientDataset.h"
#include "DatasetModel.h"
#include "GridColumns.h"
#include "RecordWindowPlacement.h"
#include "TMainForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvela::membership
{

// Filled by showOver before exec() starts; QPointer empties them by itself when the dialog is
// destroyed, so nothing has to reset them.
QPointer<TSearchedList> SearchedList;
QPointer<TSearchedList1> SearchedList1;

namespace
{

// The field goes through QLatin1String and must stay plain Latin text; the title is read as UTF-8.
struct ListColumn {
    const char *field;
    const char *title;
};
// The last title is replaced by the church's small-group word when the dialog shows.
const ListColumn kColumns[] = {
    {"PER_NUM", "번호"}, {"NAME", "이 름"},  {"BIRTHDAY", "생년월일"}, {"HOME_TEL", "전화번호"},
    {"JIKBUN", "직분"},  {"SINGUB", "신급"}, {"KYOGU", "교구"},        {"GUYUK", "구역"},
};

// Column titles of the dialog's own, so the caller's dataset keeps its labels.
class TitledColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Titles are kept by logical column, so moving sections does not mix them up. The signal makes
    // a header that is already on screen repaint.
    void setTitle(int column, const QString &title)
    {
        m_titles.insert(column, title);
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Other roles, the vertical header and columns without a title of their own fall through
        // to the source model.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_titles.contains(section))
            return m_titles.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QHash<int, QString> m_titles;
};

// Without a main window there is no code table to ask, so the built-in word stands in.
QString smallGroupWord()
{
    return MainForm ? MainForm->GetItemCode(115) : QStringLiteral("구역");
}

} // namespace

QString searchedCountText(int count)
{
    return QStringLiteral("검색된  성도( ") + QString::number(count) + QStringLiteral(" 명)");
}

TSearchedList::TSearchedList(QWidget *parent) : QDialog(parent)
{
    placeOverOwnerOnOpen(*this);
    setObjectName(QStringLiteral("SearchedList"));
    setWindowTitle(QStringLiteral("검색된 성도 목록"));
    // Freed on close only where it is made on the heap (showSearchedList): a list made on the
    // stack would otherwise be deleted by its own exec().
    buildLayout();
}

TSearchedList::~TSearchedList() = default;

void TSearchedList::buildLayout()
{
    auto *titlePanel = new QWidget(this);
    titlePanel->setObjectName(QStringLiteral("Panel4"));
    titleLabel = new QLabel(QStringLiteral("검 색 된  성 도"), titlePanel);
    titleLabel->setObjectName(QStringLiteral("Panel19"));
    auto *titleLayout = new QHBoxLayout(titlePanel);
    titleLayout->addWidget(titleLabel);

    memberGrid = new QTableView(this);
    memberGrid->setObjectName(QStringLiteral("DBGrid1"));
    memberGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    memberGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    memberGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memberGrid->verticalHeader()->hide();

    closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("AdvToolButton6"));
    closeButton->setText(QStringLiteral("닫기"));
    chooseButton = new QPushButton(QStringLiteral("선택"), this);
    chooseButton->setObjectName(QStringLiteral("oxButton1"));
    chooseButton->setDefault(true);
    // The 닫기 button accepts just as 선택 does, so it too returns a chosen member.
    connect(closeButton, &QToolButton::clicked, this, &QDialog::accept);
    connect(chooseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(memberGrid, &QTableView::activated, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(chooseButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titlePanel);
    layout->addWidget(memberGrid);
    layout->addLayout(buttons);
    setFixedSize(620, 420);
}

void TSearchedList::setDataSource(ClientDataset *dataset)
{
    m_dataset = dataset;
    // The proxy reads from the model, so it is deleted first. Both are remade for each dataset,
    // and a null dataset leaves the grid without a model.
    delete m_titles;
    delete m_model;
    m_titles = nullptr;
    m_model = dataset ? new DatasetModel(dataset, this) : nullptr;
    if (m_model) {
        m_titles = new TitledColumns(this);
        m_titles->setSourceModel(m_model);
    }
    memberGrid->setModel(m_titles);
    if (!m_model)
        return;

    // Only the listed columns, in the list's order.
    QHeaderView *header = memberGrid->horizontalHeader();
    for (int column = 0; column < dataset->fieldCount(); ++column)
        memberGrid->setColumnHidden(column, true);
    int visual = 0;
    for (const ListColumn &listed : kColumns) {
        // A listed field the dataset lacks is skipped without using up a position, so no gap
        // appears. moveSection takes visual positions, which earlier moves have shifted: with NAME
        // in column 0 and PER_NUM in column 1, PER_NUM moves from 1 to 0, and NAME, now at 1,
        // stays there.
        const int column = dataset->findField(QLatin1String(listed.field));
        if (column < 0)
            continue;
        memberGrid->setColumnHidden(column, false);
        header->moveSection(header->visualIndex(column), visual++);
    }
    // setModel gives the view a new selection model, so this connection must come after it and be
    // made again for each dataset. The identity proxy keeps row numbers, so the view's row serves
    // as the dataset's.
    connect(memberGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_dataset && current.isValid())
                    m_dataset->moveTo(current.row());
            });
}

void TSearchedList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps the choice.
    if (!event->spontaneous())
        FormShow();
}

void TSearchedList::FormShow()
{
    if (!m_model || !m_dataset)
        return;
    auto *titles = memberGrid->horizontalHeader();
    for (const ListColumn &listed : kColumns) {
        const int column = m_dataset->findField(QLatin1String(listed.field));
        if (column < 0)
            continue;
        // Compared by address, so the small-group word goes to whichever entry ends kColumns; an
        // entry added after GUYUK would take it over.
        const bool last = &listed == &kColumns[std::size(kColumns) - 1];
        static_cast<TitledColumns *>(m_titles)->setTitle(column,
                                                         last ? smallGroupWord() : QString::fromUtf8(listed.title));
    }
    const int first = m_dataset->findField(QLatin1String(kColumns[0].field));
    if (first >= 0)
        titles->resizeSection(first, 60);
    // Dates and telephone numbers are read whole: no column stays narrower than its content.
    fitColumnsToContents(*memberGrid);
    selectCurrentRecord();
    memberGrid->setFocus();
}

void TSearchedList::selectCurrentRecord()
{
    if (!m_dataset || m_dataset->isEmpty())
        return;
    // A negative row means no record is current yet; the first one is taken then.
    const int row = qMax(0, m_dataset->currentRow());
    memberGrid->selectRow(row);
    // Logical column 0 may be hidden, so the current cell goes to the column at the first visual
    // position.
    memberGrid->setCurrentIndex(m_titles->index(row, memberGrid->horizontalHeader()->logicalIndex(0)));
}

void TSearchedList::closeEvent(QCloseEvent *event)
{
    // The chosen row is the current record whichever way the list is left; whether the caller
    // acts on it is the dialog's result (the close box rejects).
    if (m_dataset && !m_dataset->isEmpty() && m_dataset->currentRow() < 0)
        m_dataset->first();
    QDialog::closeEvent(event);
}

TSearchedList1::TSearchedList1(QWidget *parent) : TSearchedList(parent)
{
    setObjectName(QStringLiteral("SearchedList1"));
}

namespace
{
template <typename Dialog>
bool showOver(ClientDataset &dataset, QPointer<Dialog> &shown, QWidget *owner, bool showCount)
{
    auto *dialog = new Dialog(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    shown = dialog;
    dialog->setDataSource(&dataset);
    if (showCount)
        dialog->titleLabel->setText(searchedCountText(dataset.recordCount()));
    // exec() frees a delete-on-close dialog before it returns, so the dialog must not be touched
    // after this call.
    return dialog->exec() == QDialog::Accepted;
}
} // namespace

bool showSearchedList(ClientDataset &dataset, QWidget *owner, bool showCount)
{
    return showOver(dataset, SearchedList, owner, showCount);
}

bool showSearchedList1(ClientDataset &dataset, QWidget *owner)
{
    return showOver(dataset, SearchedList1, owner, true);
}

} // namespace orvela::membership
