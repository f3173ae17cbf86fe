#pragma once

#include "ClientDataset.h"
#include "DataModule.h"

#include <QDialog>

class QComboBox;
class QSpinBox;
class QTableWidget;

namespace orvela::membership
{

class ScreenHost;

// "출석현황Excel저장": a year's attendance per member and month, of one service or of all, saved as a
// sheet named after the service; an existing workbook keeps its sheets and gets this one beside them.
class TFrmExportAttent2Excel : public QDialog
{
    Q_OBJECT
public:
    // The conditions of the screen that opened it (member number and the like) narrow every search.
    TFrmExportAttent2Excel(ScreenHost &main, const AttendYearConditions &conditions, QWidget *parent);

    // "검  색": the grid for the year and service; false when it was stopped with a message.
    bool searchYear();
    // "EXCEL저장": the grid into the chosen workbook; the written path, empty when nothing was.
    QString saveWorkbook();

    QSpinBox *yearEdit = nullptr;
    QComboBox *serviceEdit = nullptr;
    QTableWidget *yearGrid = nullptr;

private:
    void buildLayout();
    void sortByColumn(int column);
    QString sheetName() const;

    ScreenHost &m_main;
    AttendYearConditions m_conditions;
    ClientDataset m_yearRows;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace orvela::membership
