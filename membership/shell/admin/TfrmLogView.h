#pragma once

#include "ClientDataset.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace orvela::membership
{

// "시스템 로그 확인": the church's activity log, the most recently written rows first. A church
// with years of log opens with its newest rows; more are fetched a page at a time.
class TfrmLogView : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogView(QWidget &owner);

    static constexpr int kPageRows = 500;

    ClientDataset QueryLog;

    void FormShow();
    // The refresh picture: the newest rows again.
    void refresh();
    // The next page of older rows.
    void showMore();
    int shownRowLimit() const { return m_limit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void load();

    int m_limit = kPageRows;
    QTableWidget *logGrid = nullptr;
    QLabel *countLabel = nullptr;
};

} // namespace orvela::membership
