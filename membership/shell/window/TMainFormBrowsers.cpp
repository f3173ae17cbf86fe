// The map page and the internet page.
#include "TMainForm.h"

#include "ShellSettings.h"
#include "TWebBrowser.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <unistd.h>

namespace orvela::membership
{

namespace
{
const QString kMapPage = QStringLiteral("GoogleMapSwf/GoogleMaps.html");
const QString kHelpPage = QStringLiteral("orvelahelp.html");
constexpr int kMapPageIndex = 3;
constexpr int kInternetPageIndex = 4;
} // namespace

// The browsers are made when one of their pages is first needed: the browser engine is a large
// start-up cost most sessions never pay.
void TMainForm::ensureBrowsers()
{
    if (m_webBrowser1)
        return;
    // The browser engine's sandbox refuses to run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    m_webBrowserGoogleEarth = new TWebBrowser(m_mapPage);
    m_webBrowserGoogleEarth->setObjectName(QStringLiteral("WebBrowserGoogleEarth"));
    m_mapPage->layout()->addWidget(m_webBrowserGoogleEarth);
    m_webBrowserGoogleEarth->Navigate(kMapPage);
    m_webBrowser1 = new TWebBrowser(m_internetPage);
    m_webBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    m_internetPage->layout()->addWidget(m_webBrowser1);
    if (!URLs.isEmpty())
        m_webBrowser1->Navigate(QString::fromLatin1(QUrl(URLs).toEncoded()));
}

TWebBrowser *TMainForm::WebBrowser1() const
{
    return m_webBrowser1;
}

TWebBrowser *TMainForm::WebBrowserGoogleEarth() const
{
    return m_webBrowserGoogleEarth;
}

void TMainForm::FindAddress()
{
    // Before the internet page is first shown only the address is kept; the page opens it then.
    if (!m_webBrowser1)
        return;
    m_webBrowser1->Navigate(QString::fromLatin1(QUrl(URLs).toEncoded()));
}

void TMainForm::FindAddress2(const QString &url)
{
    ensureBrowsers();
    m_webBrowserGoogleEarth->Navigate(QString::fromLatin1(QUrl(url).toEncoded()));
    pageTabs->setCurrentIndex(kMapPageIndex);
}

void TMainForm::showAddressOnMap(const QString &address)
{
    if (address.trimmed().isEmpty()) {
        pageTabs->setCurrentIndex(kMapPageIndex);
        return;
    }
    // The address is one query value: "#", "&" and "+" in it ("Apt #12") must not end or split it.
    FindAddress2(mapSearchAddress(m_settings) + QString::fromLatin1(QUrl::toPercentEncoding(address.trimmed())));
}

void TMainForm::showHelp()
{
    ensureBrowsers();
    URLs = kHelpPage;
    webAddressEdit->setText(URLs);
    FindAddress();
    pageTabs->setCurrentIndex(kInternetPageIndex);
}

void TMainForm::BibleButtonClick()
{
    URLs = glbBible;
    webAddressEdit->setText(URLs);
    FindAddress();
}

} // namespace orvela::membership
