#pragma once

#include "VoucherData.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace orvela::finance
{

// A read-only list of the vouchers of one account, filled by the screen that opens it.
class TFrmOutList : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmOutList(QWidget *parent = nullptr);

    // The title follows "■ 지출항목 - ".
    void showVouchers(const QString &title, const QList<VoucherRow> &vouchers);
    void exportList();

private:
    QLabel *m_title = nullptr;
    QTableWidget *m_grid = nullptr;
};

} // namespace orvela::finance
