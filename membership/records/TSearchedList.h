#pragma once

#include <QDialog>
#include <QPointer>

class QIdentityProxyModel;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace orvela
{
class ClientDataset;
class DatasetModel;
} // namespace orvela

namespace orvela::membership
{

// The modal list from which the user picks one of the members a name search found. It reads no
// data: it shows the caller's dataset, and whatever row is selected when it closes (the first when
// the user chose none) is the dataset's current record, the member chosen. There is no cancel.
class TSearchedList : public QDialog
{
    Q_OBJECT
public:
    explicit TSearchedList(QWidget *parent = nullptr);
    ~TSearchedList() override;

    // The dataset shown (the form's DataSource1); its current record follows the selection.
    void setDataSource(ClientDataset *dataset);
    ClientDataset *dataSource() const { return m_dataset; }

    QLabel *titleLabel = nullptr;
    QTableView *memberGrid = nullptr;
    QToolButton *closeButton = nullptr;
    QPushButton *chooseButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void FormShow();

private:
    void buildLayout();
    void selectCurrentRecord();

    QPointer<ClientDataset> m_dataset;
    DatasetModel *m_model = nullptr;
    QIdentityProxyModel *m_titles = nullptr;
};

// The same list for the screens whose layout puts the buttons elsewhere.
class TSearchedList1 : public TSearchedList
{
    Q_OBJECT
public:
    explicit TSearchedList1(QWidget *parent = nullptr);
};

// The dialog shown at the moment; cleared when it closes.
extern QPointer<TSearchedList> SearchedList;
extern QPointer<TSearchedList1> SearchedList1;

// "검색된  성도( n 명)", the count label the callers write.
QString searchedCountText(int count);

// What every caller does once its dataset holds candidates: a new dialog of that kind over the
// dataset (centred on `owner` when one is given), the count label unless the caller keeps the
// design text, shown modally and freed when it closes. True when the user chose (a button, Enter
// or a double click): the dataset's current record is then the member. False when the user left
// with Esc or the close box: the caller acts on no member, so a list opened by mistake changes
// nothing.
bool showSearchedList(ClientDataset &dataset, QWidget *owner = nullptr, bool showCount = true);
bool showSearchedList1(ClientDataset &dataset, QWidget *owner = nullptr);

} // namespace orvela::membership
