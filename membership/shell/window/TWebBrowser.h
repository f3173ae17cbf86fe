#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineView>

namespace orvela::membership
{

// The main window's embedded browser: pages keep their scroll bars, no object of the program is
// offered to page scripts, and a page that cannot be loaded (no internet here) shows the address it
// would have opened instead of an empty view.
class TWebBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget *parent = nullptr);

    // Navigates to an address: a web address or a path with a drive as it is, anything else taken
    // relative to the program folder.
    void Navigate(const QString &address);
    // Runs a script in the shown page; errors are ignored.
    void ExecJScript(const QString &script);
    QString lastAddress() const { return m_lastAddress; }

private:
    void DocumentComplete(bool ok);

    QString m_lastAddress;
};

// The address Navigate opens for a text: web locations and absolute paths unchanged, other texts
// beside the program.
QString browserAddressFor(const QString &address, const QString &programFolder);

// The address as a URL: a path of the installation as a local file, keeping its query.
QUrl browserUrlFor(const QString &address);

// The page shown when an address cannot be opened.
QString unreachablePageHtml(const QString &address);

} // namespace orvela::membership
