/*
 * Builds a small dialog from the installation's settings and passes a click on its product link to
 * the shared desktop opener.
 */
#include "TAboutBox.h"

#include "DesktopOpener.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace orvela::membership
{

TAboutBox::TAboutBox(const InstallationSettings &settings, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Tamrisk클라우드 버전"));
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Tamrisk클라우드시스템 US"));
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    column->addWidget(title);
    column->addWidget(new QLabel(settings.value(QStringLiteral("membership"), QStringLiteral("support_mail"))));
    const QString productSite = settings.value(QStringLiteral("membership"), QStringLiteral("product_site"));
    // Both places of %1 take the same escaped text, so a quote or ampersand in the setting cannot
    // break the anchor.
    auto *site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(productSite.toHtmlEscaped()));
    site->setObjectName(QStringLiteral("ProductSite"));
    site->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label emits linkActivated because its own opening of external links is left off.
    connect(site, &QLabel::linkActivated, this, [](const QString &link) { desktopOpener().openUrl(QUrl(link)); });
    column->addWidget(site);
}

} // namespace orvela::membership
