#pragma once

#include "InstallationSettings.h"

#include <QDialog>

namespace orvela::membership
{

// "도움말 > 등록정보": the product title, the support mail address and the product site, whose link
// opens in the desktop's browser. Both addresses come from the installation's settings.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(const InstallationSettings &settings, QWidget *parent = nullptr);
};

} // namespace orvela::membership
