#pragma once

#include "VoucherData.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace orvela::finance
{

// Picks an expense account by a part of its name or code, for the voucher entry.
class TFrmSelectAccount : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelectAccount(TDM &dm, QWidget *parent = nullptr);

    int GetAccountbyName(const QString &name);
    int GetAccountbyCode(const QString &code);
    const QList<ExpenseAccountRow> &found() const { return m_found; }
    // The chosen account; set when the dialog was accepted.
    const std::optional<ExpenseAccountRow> &chosen() const { return m_chosen; }
    void choose(int row);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void showFound();

    VoucherData m_data;
    QList<ExpenseAccountRow> m_found;
    std::optional<ExpenseAccountRow> m_chosen;
    QLineEdit *m_searchEdit = nullptr;
    QCheckBox *m_sharedCheck = nullptr;
    QTableWidget *m_grid = nullptr;
};

} // namespace orvela::finance
