#pragma once

#include "MessageRun.h"
#include "MessagingClient.h"
#include "SenderSettings.h"
#include "SmsDataModule.h"

#include <QMainWindow>
#include <QTableWidgetSelectionRange>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace orvela::messaging
{

class TPasswordDlg;

// The boxes of one send panel; the number to send to exists only on the single-send panels.
struct SendPanelBoxes {
    QLineEdit *senderName = nullptr;
    QLineEdit *senderNumber = nullptr;
    QLineEdit *recipientNumber = nullptr;
    QPlainTextEdit *message = nullptr;

    SendPanelValues values() const;
};

// The message sender's main window: recipients from the database or a recipient sheet, four send
// panels, the balance and the history of sent messages.
class TSpreadSheetRLForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TSpreadSheetRLForm(SenderSettings settings, QWidget *parent = nullptr);
    ~TSpreadSheetRLForm() override;

    // The whole start-up: connection, login (modal), then the session. False when the program
    // must end (no connection, login not confirmed).
    bool FormShow();
    // Step 2 of the start-up on its own; false (error shown) when the connection failed.
    bool openConnection();
    // Steps 4 to 9 for a signed-in church.
    void startSession(const QString &church, const MessageAccount &account);

    int RefreshBalance();
    TDM &dataModule() { return m_dm; }
    bool sending() const { return m_sending; }
    // What ends the program (File > Exit); tests replace it.
    void setProgramEnd(std::function<void()> end) { m_endProgram = std::move(end); }

public slots:
    void btnLoadClick();
    void btnSendListClick();
    void btnSendOneClick();
    void btnSendSheetClick();
    void btnSendCallClick();
    void btnStopClick();
    void grdRecipientsCellClick();
    void PagesChange(int index);
    void btnOpenClick();
    void btnSaveClick();
    void SheetActiveCellChanged(int row, int column);
    void CellTextEdited(const QString &text);
    void SetPrintAreaClick();
    void ClearPrintAreaClick();
    void PrintClick();
    void PrintPreviewClick();
    void PageSetupClick();
    void CutClick();
    void CopyClick();
    void PasteClick();
    void InsertCellsClick();
    void DeleteCellsClick();
    void FormatCellsClick();
    void ExitClick();
    void CreditClick();
    void NumberClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    QWidget *buildDatabasePage();
    QWidget *buildSheetPage();
    QWidget *buildHistoryPage();
    void buildMenus();
    void buildOptionsMenu();
    void showRecipients(const QList<Recipient> &recipients, bool withGroup);
    void loadHistory();
    // The panels whose sender boxes are kept in the settings file, each with its key there.
    QList<std::pair<const char *, const SendPanelBoxes *>> rememberedPanels() const;
    void loadSenderBoxes();
    void saveSenderBoxes();
    // The common part of the two whole-list sends, after the panel's checks.
    void sendWholeList(const QList<Recipient> &recipients, const SendPanelValues &panel);
    void sendSingle(const QString &number, const SendPanelValues &panel);
    bool panelChecked(const QString &senderName, const QString &senderNumber, const QString &memo);
    void setSending(bool sending);
    void finishRun(const RunCounts &counts);
    QTableWidgetSelectionRange printRange() const;
    void printTo(QPrinter &printer);

    SenderSettings m_settings;
    TDM m_dm;
    QString m_church;
    MessageAccount m_account;
    std::unique_ptr<MessagingClient> m_client;
    std::unique_ptr<MessageRun> m_run;
    QList<Recipient> m_recipients;
    bool m_sending = false;
    bool m_exiting = false;
    std::optional<QTableWidgetSelectionRange> m_printArea;
    std::unique_ptr<QPrinter> m_printer;
    bool m_antialiasing = true;
    int m_previewMode = 0; // QPrintPreviewWidget::ViewMode
    std::function<void()> m_endProgram;

    QTabWidget *m_pages = nullptr;
    QLabel *m_balance = nullptr;
    QPushButton *m_stop = nullptr;
    QStandardItemModel *m_recipientModel = nullptr;
    QTableView *m_recipientGrid = nullptr;
    QStandardItemModel *m_historyModel = nullptr;
    QTableView *m_historyGrid = nullptr;
    QComboBox *m_groups = nullptr;
    QCheckBox *m_unregistered = nullptr;
    QTableWidget *m_sheet = nullptr;
    QLineEdit *m_cellText = nullptr;
    QList<QPushButton *> m_sendButtons;
    SendPanelBoxes m_listPanel;
    SendPanelBoxes m_singlePanel;
    SendPanelBoxes m_sheetPanel;
    SendPanelBoxes m_sheetSinglePanel;
};

} // namespace orvela::messaging
