/*
 * Lets the user search expense accounts and pick one. Each search replaces m_found, and showFound
 * copies it into the grid row for row, so a grid row number is also an index into m_found. A pick
 * by button, double click or Enter goes through choose, which stores the row and accepts the
 * dialog. The checkbox and the name search share glbIncludeSharedAccounts, which the checkbox also
 * keeps in the ini settings.
 */
#include "TFrmSelectAccount.h"

#include "FinanceSettings.h"
#include "FinanceState.h"
#include "IniSettings.h"
#include "ProgramErrorMessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

TFrmSelectAccount::TFrmSelectAccount(TDM &dm, QWidget *parent) : QDialog(parent), m_data(dm)
{
    buildLayout();
}

void TFrmSelectAccount::buildLayout()
{
    setObjectName(QStringLiteral("FrmSelectAccount"));
    setWindowTitle(QStringLiteral("지출계정선택"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("지출 항목을 선택하세요"), this));
    auto *searchRow = new QHBoxLayout;
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("Edit1"));
    auto *search = new QPushButton(QStringLiteral("검색"), this);
    // Push buttons in a QDialog are auto-default, so Enter in the search box would press one of
    // them. All three buttons switch this off, leaving Enter to returnPressed alone.
    search->setAutoDefault(false);
    m_sharedCheck = new QCheckBox(QStringLiteral("공통계정 포함"), this);
    m_sharedCheck->setObjectName(QStringLiteral("CheckBox1"));
    searchRow->addWidget(new QLabel(QStringLiteral("검색:"), this));
    searchRow->addWidget(m_searchEdit, 1);
    searchRow->addWidget(search);
    searchRow->addWidget(m_sharedCheck);
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("AccountGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("코 드"), QStringLiteral("명 칭")});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *chooseButton = new QPushButton(QStringLiteral("선택"), this);
    chooseButton->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(chooseButton);
    buttons->addWidget(close);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(420, 480);

    const auto runSearch = [this] { withProgramErrorMessage([this] { GetAccountbyName(m_searchEdit->text()); }); };
    connect(search, &QPushButton::clicked, this, runSearch);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, runSearch);
    // clicked fires for the user only, not for the setChecked in showEvent, so showing the dialog
    // writes nothing. The flag is read back from the settings after the write, and a value that
    // iniBoolean can't interpret counts as true. The list on screen stays as it is; the next name
    // search uses the new flag.
    connect(m_sharedCheck, &QCheckBox::clicked, this, [](bool checked) {
        withProgramErrorMessage([checked] {
            WriteIniValue(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), iniCheckState(checked));
            glbIncludeSharedAccounts =
                iniBoolean(ReadIniValue(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), QStringLiteral("TRUE")))
                    .value_or(true);
        });
    });
    connect(chooseButton, &QPushButton::clicked, this, [this] { choose(m_grid->currentRow()); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
    // Enter in the grid picks the current row, as a double click does, for keyboard users.
    m_grid->installEventFilter(this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrmSelectAccount::eventFilter(QObject *watched, QEvent *event)
{
    // Return and the keypad's Enter are different key codes. Returning true consumes the key, so
    // the grid doesn't handle it as well.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(m_grid->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmSelectAccount::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps the box as the user left it.
    if (!event->spontaneous())
        m_sharedCheck->setChecked(glbIncludeSharedAccounts);
}

// Uses the global flag rather than the checkbox, so it also works before the dialog has been
// shown. If the query throws, m_found and the grid both keep the previous result and still match.
int TFrmSelectAccount::GetAccountbyName(const QString &name)
{
    m_found = m_data.GetAccountbyName(name, glbIncludeSharedAccounts);
    showFound();
    return int(m_found.size());
}

int TFrmSelectAccount::GetAccountbyCode(const QString &code)
{
    m_found = m_data.GetAccountbyCode(code);
    showFound();
    return int(m_found.size());
}

void TFrmSelectAccount::showFound()
{
    // A choice made from an earlier list must not outlive that list.
    m_chosen.reset();
    // Shrinking from three rows to one deletes the last two, and setItem replaces the items of the
    // row that stays. The grid owns the items.
    m_grid->setRowCount(int(m_found.size()));
    for (int r = 0; r < m_found.size(); ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(m_found[r].alias));
        m_grid->setItem(r, 1, new QTableWidgetItem(m_found[r].name));
    }
}

void TFrmSelectAccount::choose(int row)
{
    // currentRow is -1 when nothing is current. With three accounts found, rows 0 to 2 are
    // accepted, while -1 and 3 leave the dialog open.
    if (row < 0 || row >= m_found.size())
        return;
    m_chosen = m_found[row];
    accept();
}

} // namespace orvela::finance
