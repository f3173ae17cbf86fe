#pragma once

#include "ClientDataset.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

namespace orvela::membership
{

// The member view: one member's record read and edited, with the photo, the family (with photos),
// and on request the history and the family's visits. Saving writes the record back through the
// service. Openers call ShowMember (or EditClear, the number and name, then SearchName).
class TFormPersonalView : public QWidget
{
    Q_OBJECT
public:
    explicit TFormPersonalView(QWidget *owner = nullptr);
    ~TFormPersonalView() override;

    // The entry point of the member list, tree and group screens: brings the view (made on first
    // use, owned by the opener) to the front and loads the member with this number.
    static TFormPersonalView *ShowMember(const QString &perNum, const QString &name = {}, QWidget *opener = nullptr);

    // --- public operations ------------------------------------------------------------------
    void EditClear();
    void SearchName();
    void GetAttributes(int PerID, const QString &PerName, ClientDataset &CDC);
    void UpdateFamily(const QString &FamilyCode);
    bool IsPersonSearched() const;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow();
    void BitBtn6Click();   // save
    void SearchByName();   // Enter in the name box, or the search picture
    void ReloadByNumber(); // Enter in the number box, or the reload picture
    void FamilyRowClick(int row);
    void LoadHistoryClick();  // "이력 불러오기"
    void DetailButtonClick(); // "세부기록 클릭"
    bool historyOnTop() const { return m_historyOnTop; }

    // The caption label of a customizable field (item codes 101 to 116).
    QLabel *captionLabel(int itemCode) const { return m_captions.value(itemCode); }

    // --- fields of the form -----------------------------------------------------------------
    bool isChanged = false;
    QString ImageExt;
    QString m_ImageFileName;
    ClientDataset cdPersonRecord;
    ClientDataset cdPerson;
    // The photo file the photo box shows.
    QString shownPhotoFile() const { return m_shownPhoto; }

    // --- controls (named as the rest of the program knows them) -----------------------------
    QLineEdit *Edit1 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit2 = nullptr, *engName = nullptr,
              *Edit14 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit6 = nullptr, *Edit13 = nullptr,
              *Edit21 = nullptr, *Edit23 = nullptr, *Edit24 = nullptr, *Edit26 = nullptr, *Edit27 = nullptr,
              *Edit15 = nullptr, *Edit28 = nullptr, *Edit29 = nullptr, *Edit10 = nullptr, *Edit12 = nullptr,
              *Edit9 = nullptr;
    QLineEdit *MaskEdit1 = nullptr, *MaskEdit2 = nullptr, *MaskEdit3 = nullptr, *MaskEdit4 = nullptr,
              *MaskEdit5 = nullptr, *MaskEdit6 = nullptr, *MaskEdit7 = nullptr;
    QComboBox *Combokyogu = nullptr, *ComboGuyuk = nullptr, *ComboBox1 = nullptr, *ComboBox2 = nullptr,
              *ComboBox3 = nullptr, *ComboBox4 = nullptr, *ComboBox5 = nullptr, *ComboBox8 = nullptr,
              *ComboBox11 = nullptr, *ComboBox12 = nullptr, *ComboBox13 = nullptr, *ComboBox14 = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr;
    QCheckBox *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    QPushButton *BitBtn1 = nullptr, *MoveBtn = nullptr, *BitBtn7 = nullptr, *BitBtn6 = nullptr, *BitBtn8 = nullptr,
                *ViewLocate = nullptr, *AdvToolButton2 = nullptr, *cxImage37 = nullptr, *cxImage7 = nullptr,
                *LoadHistoryButton = nullptr, *DetailButton = nullptr;
    QLabel *umDBImage1 = nullptr;
    QTableWidget *cxGrid7 = nullptr;
    QTableWidget *JikbunGrid = nullptr, *PartGrid = nullptr, *SimbangGrid = nullptr, *SupportGrid = nullptr,
                 *TrainingGrid = nullptr;
    QGroupBox *HistoryBox = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // layout
    void buildLayout();
    QWidget *buildMemberFields();
    QWidget *buildHistoryArea();
    QLabel *caption(const QString &text, int itemCode = 0);
    void addLaterScreenButton(QPushButton *button);
    void setupEnterChain();
    // show and load
    void fillListsAndCaptions();
    void showMemberPhoto(const QString &perNum, const QString &storedAddress);
    void showPhotoFile(const QString &file);
    void fillFamilyGrid();
    bool moveFocusOnEnter(QWidget *from);
    // saving
    QString controlText(QWidget *control) const;
    void keepLoadedValue(QWidget *control);
    bool saveMember();
    void updateMainGridRow(const QString &registDay, const QString &birthday);
    void applyToFamily();

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_memberFields = nullptr;
    QMap<int, QLabel *> m_captions;
    QHash<QWidget *, QString> m_loaded;
    QString m_loadedKyogu;
    QString m_loadedGuyuk;
    QString m_loadedFamilyCode;
    // Whether the member read carried per_code and per_nummng (the direct read does not).
    bool m_memberCodesLoaded = false;
    QString m_shownPhoto;
    bool m_historyOnTop = false;
    QHash<QWidget *, QWidget *> m_enterNext;
};

// The view of the running client; empty after it was closed.
extern QPointer<TFormPersonalView> FormPersonalView;

} // namespace orvela::membership
