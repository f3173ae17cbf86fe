#pragma once

#include "ClientDataset.h"
#include "ServiceQuery.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace orvela::membership
{

class ScreenHost;

// "환경설정": the church keeps its own information, the ministers, the coded lists the member
// screens offer and the training courses here, all as rows of its code list written through the
// service. After every change the code list is reloaded, so every open screen offers the new state.
class TSetEnvironment : public QDialog
{
    Q_OBJECT
public:
    explicit TSetEnvironment(ScreenHost &main);

    // A coded list: one page of a grid, a text box and add, change and delete buttons.
    struct ListPage {
        int page;
        int codeId;
        QString parent;
        QTableWidget *grid = nullptr;
        QLineEdit *text = nullptr;
        QLineEdit *leader = nullptr; // districts and small groups only
        QPushButton *change = nullptr;
        QPushButton *remove = nullptr;
        QLabel *title = nullptr;
    };

    // The coded lists' client dataset, refilled for one category at a time.
    ClientDataset cdCodeList;

    void FormShow();
    void PageControl1Change(int page);
    void saveChurchInformation();
    void applyBaseYear();
    // The header's close-and-save button: the two options, a last reload, close.
    void closeAndSave();
    void openTopUpPage();

    void addListEntry(ListPage &list);
    void changeListEntry(ListPage &list);
    void deleteListEntry(ListPage &list);
    ListPage *listPage(int codeId);

    void addMinister();
    void changeMinister();
    void deleteMinister();

    void addTraining();
    void changeTraining();
    void deleteTraining();
    // The fields a training course row keeps: its period as "from~to", name, place and remark.
    void addTrainingFields(common::ServiceQuery &query) const;
    void showTrainingAtRow(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildInformationPage();
    QWidget *buildListPage(ListPage &list, const QString &gridTitle, const char *textBox, const char *leaderBox,
                           const QString &leaderText);
    QWidget *buildTrainingPage();
    void fillInformation();
    void applySmallGroupLabels();
    void readOptions();
    // Fills a grid from the code list: one row per entry of the category, its REC_ID kept on the row.
    void fillGrid(QTableWidget *grid, int codeId, const QList<int> &columns);
    void refillList(ListPage &list);
    void refillMinisters();
    void refillTraining();
    // Reloads the code list after a change; every open screen then shows the new state.
    void reloadCodeList();
    static int chosenRecId(const QTableWidget *grid);

    ScreenHost &m_main;
    QTabWidget *pages = nullptr;
    QList<ListPage> m_lists;
    // The church information page.
    QLineEdit *categoryEdit = nullptr;
    QLineEdit *churchNameEdit = nullptr;
    QLineEdit *telephoneEdit = nullptr;
    QLineEdit *addressEdit = nullptr;
    QLineEdit *bibleSiteEdit = nullptr;
    QLineEdit *smallGroupWordEdit = nullptr;
    QCheckBox *applyFamilyCheck = nullptr;
    QCheckBox *applyPerNumberCheck = nullptr;
    QLineEdit *messageUserEdit = nullptr;
    QLineEdit *messagePasswordEdit = nullptr;
    QLineEdit *ministerTitleEdit = nullptr;
    QLineEdit *ministerNameEdit = nullptr;
    QTableWidget *ministerGrid = nullptr;
    QPushButton *ministerChangeButton = nullptr;
    QPushButton *ministerDeleteButton = nullptr;
    // The small-group page's labels and the base year.
    QLabel *smallGroupLeaderLabel = nullptr;
    QLabel *smallGroupNameLabel = nullptr;
    QLabel *smallGroupListLabel = nullptr;
    QLineEdit *baseYearEdit = nullptr;
    // The training courses.
    QTableWidget *trainingGrid = nullptr;
    QDateEdit *trainingStart = nullptr;
    QDateEdit *trainingEnd = nullptr;
    QLineEdit *trainingNameEdit = nullptr;
    QLineEdit *trainingPlaceEdit = nullptr;
    QLineEdit *trainingMemoEdit = nullptr;
    QPushButton *trainingChangeButton = nullptr;
    QPushButton *trainingDeleteButton = nullptr;
};

// Texts of the church settings.
inline const QString kSettingsSaved = QStringLiteral("저장이 완료되었습니다.");
// Names the items the service did not store; the others were stored.
inline QString settingsNotSavedMessage(const QStringList &items)
{
    return QStringLiteral("다음 항목을 저장하지 못했습니다: ") + items.join(QStringLiteral(", ")) +
           QStringLiteral("\n잠시 후 다시 저장해 주십시오.");
}
inline const QString kSettingsChangeQuestion = QStringLiteral("정말 해당 항목을 수정하시겠습니까?");
inline const QString kSettingsDeleteQuestion = QStringLiteral("정말 해당 항목을 삭제하시겠습니까?");
inline const QString kSettingsChangeCancelled = QStringLiteral("수정이 취소되었습니다.");
inline const QString kSettingsDeleteCancelled = QStringLiteral("삭제가 취소되었습니다.");
inline const QString kSettingsMissing = QStringLiteral("누락된 항목이 있습니다.");
inline const QString kSettingsEmptyEntry = QStringLiteral("입력할 항목의 내용을 입력해 주세요.");
inline const QString kMinisterAddQuestion = QStringLiteral("교역자를 추가합니다. 진행하시겠습니까?");
inline const QString kMinisterChangeQuestion = QStringLiteral("교역자 정보를 수정합니다. 진행하시겠습니까?");
inline const QString kMinisterDeleteQuestion = QStringLiteral("선택한 리스트를 삭제합니다. 정말 삭제하시겠습니까?");

} // namespace orvela::membership
