#pragma once

#include <QTabWidget>

namespace orvela::membership
{

// Pages with their tabs down the left side and the captions written across, as a settings or
// batch screen lists its sections. Qt turns the captions of side tabs on end and cuts long ones
// short; here every caption reads level and whole.
class SideTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit SideTabWidget(QWidget *parent = nullptr);
};

} // namespace orvela::membership
