#pragma once

#include "FinanceStatisticsData.h"

#include <QWidget>

class QChartView;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace orvela::finance
{

// "헌금통계 조회 및 출력": the contributions of a span of years of one member or of the members of
// an office, district, area and department, by giver, day and offering type, with a pie of them.
class TFrmContriPrint : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmContriPrint(TDM &dm, QWidget *owner = nullptr);

    void FormShow();
    // Enter in the name box: the member picked from those whose name begins with the text.
    void searchMember();
    // "조  회".
    void search();

    const QList<GroupTotal> &totals() const { return m_totals; }
    QChartView *chartView() const { return m_chartView; }

private:
    void buildLayout();
    void drawChart();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TDM &m_dm;
    QList<GroupTotal> m_totals;
    QComboBox *m_typeCombo = nullptr;
    QLineEdit *m_memberNumberEdit = nullptr;
    QLineEdit *m_memberNameEdit = nullptr;
    QComboBox *m_officeCombo = nullptr;
    QComboBox *m_districtCombo = nullptr;
    QLineEdit *m_areaEdit = nullptr;
    QComboBox *m_departmentCombo = nullptr;
    QSpinBox *m_firstYear = nullptr;
    QSpinBox *m_lastYear = nullptr;
    QTableWidget *m_grid = nullptr;
    QChartView *m_chartView = nullptr;
};

} // namespace orvela::finance
