#include "TWebBrowser.h"

#include "ShellPaths.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace orvela::membership
{

namespace
{
// Page scripts see the page's overflow set to scroll once it loaded, so long pages can be scrolled
// inside the embedded view.
const QString kScrollStyle = QStringLiteral(
    "try { document.body.style.overflowX = 'scroll'; document.body.style.overflowY = 'scroll'; } catch (e) {}");
} // namespace

QString browserAddressFor(const QString &address, const QString &programFolder)
{
    if (address.contains(QLatin1String("http"), Qt::CaseInsensitive) || address.contains(QLatin1String("www")) ||
        address.contains(QLatin1String("WWW")) || address.startsWith(QLatin1Char('/')))
        return address;
    return programFolder + address;
}

QString unreachablePageHtml(const QString &address)
{
    // A file of the installation does not come with the connection: say it is missing instead.
    const QString note = address.startsWith(QLatin1Char('/'))
                             ? QStringLiteral("프로그램 폴더에 다음 파일이 없어 열 수 없습니다:")
                             : QStringLiteral("인터넷에 연결되면 다음 주소를 엽니다:");
    return QStringLiteral("<html><body style=\"font-family: sans-serif; margin: 2em\">"
                          "<p>%1</p><p><b>%2</b></p></body></html>")
        .arg(note, address.toHtmlEscaped());
}

QUrl browserUrlFor(const QString &address)
{
    if (!address.startsWith(QLatin1Char('/')))
        return QUrl::fromUserInput(address);
    // A page of the installation may carry a query (the map page's address).
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    QUrl url = QUrl::fromLocalFile(address.left(query));
    if (query >= 0)
        url.setQuery(address.mid(query + 1));
    return url;
}

TWebBrowser::TWebBrowser(QWidget *parent) : QWebEngineView(parent)
{
    settings()->setAttribute(QWebEngineSettings::ScrollAnimatorEnabled, false);
    connect(this, &QWebEngineView::loadFinished, this, &TWebBrowser::DocumentComplete);
}

void TWebBrowser::Navigate(const QString &address)
{
    m_lastAddress = browserAddressFor(address, executableFolder());
    const QUrl url = browserUrlFor(m_lastAddress);
    if (!url.isValid()) {
        setHtml(unreachablePageHtml(m_lastAddress));
        return;
    }
    load(url);
}

void TWebBrowser::ExecJScript(const QString &script)
{
    if (!script.isEmpty())
        page()->runJavaScript(script);
}

void TWebBrowser::DocumentComplete(bool ok)
{
    if (!ok) {
        // Without a connection show where the page would have gone; the view stays usable.
        if (url().scheme() != QLatin1String("data"))
            setHtml(unreachablePageHtml(m_lastAddress));
        return;
    }
    ExecJScript(kScrollStyle);
}

} // namespace orvela::membership
