#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orvela
{
class DatasetModel;
}

namespace orvela::membership
{

// The removed members: registers the removal of the member handed over by the member view, lists
// the removed members by category, re-registers one as an active member and exports the list.
class TPerson_delete : public QWidget
{
    Q_OBJECT
public:
    explicit TPerson_delete(QWidget *owner = nullptr);

    // The member the view hands over (a removal can only be registered for one).
    struct Member {
        QString perNum, name, registDay, birthday, singub, jikbun, kyogu, guyuk, state;
    };
    void setMember(const Member &member);

    // --- handlers ---------------------------------------------------------------------------
    void chooseCategory(int index);
    void showRemovedMember(int row);
    void registerRemoval(); // "제적"
    void reRegister();      // "교인 재등록"
    void exportList();      // "엑셀 저장"

    static const QStringList &categories();

    QButtonGroup *categoryChoice = nullptr;
    QLineEdit *reasonEdit = nullptr;
    QDateEdit *removalDatePicker = nullptr;
    QDateEdit *deathDatePicker = nullptr;
    QLabel *deathDateLabel = nullptr;
    QLabel *countLabel = nullptr;
    QTableView *removedGrid = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *reRegisterButton = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *closeButton = nullptr;
    // The member to remove and the details of the clicked row, by column name.
    QHash<QString, QLineEdit *> memberFields;
    QHash<QString, QLineEdit *> detailFields;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void reloadList();
    void showListColumns();
    QString chosenCategory() const;
    bool mayUpdate(const QString &kyogu, const QString &guyuk) const;

    Member m_member;
    DatasetModel *m_model = nullptr;
};

} // namespace orvela::membership
