// Pictures for docs/: the pledge screen, a receipt page and the yearly chart over the demo church,
// taken on a real desktop. Runs only when ORVELA_DOCS_SHOTS names the folder to write them to
// (with DISPLAY and QT_QPA_PLATFORM=xcb of scripts/screen.sh).
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "TCashYear.h"
#include "TFrmDecisionContri.h"
#include "TFrmPrintDetail.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

namespace orvela::finance::testing
{
namespace
{

// Takes the pictures one after another from live screens; the folder in the environment decides
// whether the test runs at all.
class DocsScreenshotsTest : public FinanceTestBase
{
protected:
    // Keeps the event loop turning for a second and a half, so that the window is mapped and
    // painted before the picture. A plain sleep would hold up the painting itself.
    void settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    void shoot(QWidget &screen, const QString &file)
    {
        screen.move(40, 40);
        screen.show();
        screen.raise();
        screen.activateWindow();
        settle();
        const QString script = QStringLiteral(ORVELA_SOURCE_DIR "/scripts/screen.sh");
        // Waits for the script to end. A script that cannot be started gives a negative code and
        // fails here too.
        EXPECT_EQ(QProcess::execute(script, {QStringLiteral("shot"), folder + QLatin1Char('/') + file}), 0);
        // Hidden again so that it does not cover the next screen.
        screen.hide();
    }

    // Empty when the variable is not set, which the test takes as the sign to skip.
    QString folder = qEnvironmentVariable("ORVELA_DOCS_SHOTS");
};

TEST_F(DocsScreenshotsTest, PledgeReceiptAndYearChart)
{
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVELA_DOCS_SHOTS not set";
    signedInWindow(QStringLiteral("fin1"));

    TFrmDecisionContri pledges(*dm);
    pledges.FormShow();
    pledges.resize(1300, 700);
    pledges.pickPledge(0);
    shoot(pledges, QStringLiteral("finance-pledges.png"));
    pledges.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    shoot(pledges, QStringLiteral("finance-pledge-statistics.png"));

    TFrmPrintDetail receipts(*dm);
    // The screen lives on the stack, so the close below must not delete it.
    receipts.setAttribute(Qt::WA_DeleteOnClose, false);
    receipts.FormShow();
    receipts.findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("4"));
    receipts.lookUpMemberNumber();
    receipts.findChild<QLineEdit *>(QStringLiteral("Edit5"))->setText(QStringLiteral("2025-004"));
    receipts.findChild<QLineEdit *>(QStringLiteral("Edit12"))->setText(QStringLiteral("95-4567890"));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(receipts.receipt(ReceiptLayout::Korean).writePdf(pdf));
    // The receipt picture is made from its PDF and needs no window. With -singlefile pdftoppm adds
    // .png to the given name itself, without a page number.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                 QStringLiteral("-singlefile"), pdf, folder + QStringLiteral("/finance-receipt")}),
              0);
    receipts.close();

    TCashYear year(*dm);
    year.resize(1500, 800);
    year.FormActivate();
    year.showYear();
    shoot(year, QStringLiteral("finance-year-statistics.png"));
}

} // namespace
} // namespace orvela::finance::testing
