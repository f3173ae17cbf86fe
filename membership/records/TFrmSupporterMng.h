#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace orvela::membership
{

class TMainForm;
class TPrintSearchPerson;

// "봉사부서 사역자 관리": the members serving in one service department, printed, exported, sent a
// text, opened, or relieved of that department's history entry.
class TFrmSupporterMng : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmSupporterMng(TMainForm &main);
    ~TFrmSupporterMng() override;

    static TFrmSupporterMng &open(TMainForm &main);

    void chooseDepartment(const QString &department);
    void printList();
    void exportList();
    void sendTextToCurrent(); // "문자메시지보내기"
    void openMemberOfRow(int row);
    void removeEntry(); // the chosen department's entry of the current member
    void openServiceHistory();

    // The search text the found-members print carries.
    QString searchText() const { return m_searchText; }
    TPrintSearchPerson *foundMembersPrint() const { return m_print.get(); }

    QComboBox *departmentList = nullptr; // ComboBox1
    QTableWidget *memberGrid = nullptr;  // cxGrid1
    QPushButton *printButton = nullptr;
    QPushButton *excelButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *historyButton = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void showMembers();
    QString currentText(int column) const;

    TMainForm &m_main;
    QString m_department;
    QString m_searchText;
    std::unique_ptr<TPrintSearchPerson> m_print;
};

} // namespace orvela::membership
