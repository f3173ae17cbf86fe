#pragma once

#include "CellLook.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace orvela::messaging
{

// "셀 서식": alignment and font style of the selected cells of the recipient sheet.
class TFormatCellsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFormatCellsDlg(const CellLook &initial, QWidget *parent = nullptr);

    CellLook look() const;

private:
    QComboBox *m_alignment = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
};

} // namespace orvela::messaging
