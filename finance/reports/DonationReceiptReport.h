#pragma once

#include "Report.h"
#include "RowSource.h"

#include <QString>
#include <memory>

namespace orvela::finance
{

// What one donation receipt prints; the screen fills it from its boxes.
struct ReceiptContent {
    QString heading; // church category and name
    QString churchAddress;
    QString taxId;
    QString reportDate;
    QString offeringId;
    QString contributor;
    QString memberAddress;
    int year = 0;
    QString amount; // with its unit: "$ 1,234.50" or "1,234 원"
    QString treasurer;
};

// The two receipt layouts: 1 with the Korean and English letter (TFrmPrintDetailReport), 2 with the
// English letter only (TFrmPrintDetailReport3). A4 portrait, one page.
enum class ReceiptLayout { Korean = 1, English = 2 };

ReportDefinition receiptDefinition(const ReceiptContent &content, ReceiptLayout layout);

// The receipt as a report the screen previews or saves; kept until the next call.
class DonationReceiptPrint
{
public:
    DonationReceiptPrint();
    ~DonationReceiptPrint();
    Report &report(const ReceiptContent &content, ReceiptLayout layout);

private:
    ListRowSource m_noRows;
    std::unique_ptr<Report> m_report;
};

} // namespace orvela::finance
