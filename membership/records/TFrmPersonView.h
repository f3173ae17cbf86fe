#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace orvela::membership
{

class TMainForm;

// "교구 구역별 성도 관리": the members of one district with their photos, narrowed to chosen areas,
// printed or exported. The list is the data module's cdTmpPerson, read anew for every district.
class TFrmPersonView : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmPersonView(TMainForm &main);

    static TFrmPersonView &open(TMainForm &main);

    void chooseDistrict(const QString &district);
    // Narrows to the members of these areas; none chosen keeps the members without an area.
    void chooseAreas(const QStringList &areas);
    void printList();
    void exportList();

    QListWidget *districtList = nullptr;
    QListWidget *areaList = nullptr;
    QLabel *areaLabel = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *countLabel = nullptr;
    QTableWidget *memberGrid = nullptr; // cxGrid1
    QPushButton *printButton = nullptr;
    QPushButton *excelButton = nullptr;
    QPushButton *closeButton = nullptr;

    enum Column { PhotoColumn = 0, AreaColumn = 8 };

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void fillDistricts();
    void fillAreas();
    void showMembers();

    TMainForm &m_main;
    QString m_district;
};

} // namespace orvela::membership
