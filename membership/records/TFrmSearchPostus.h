#pragma once

#include "ClientDataset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orvela::membership
{

// "우편번호검색": finds United States ZIP codes by code, city or county and hands the chosen
// code and its place ("Austin, TX") back to the member form that opened it. Modal.
class TFrmSearchPostus : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSearchPostus(QWidget *owner);

    // Opens the dialog over the opener's two fields, starting from the opener's ZIP code; a chosen
    // row fills them and the focus goes to the address.
    static void lookUp(QWidget *owner, QLineEdit *openerZip, QLineEdit *openerAddress);

    // The place text of a result: city, a comma and one blank, and the state.
    static QString placeText(const QString &city, const QString &state);
    // The opener's address with the chosen place: the street and whatever else was typed stay, a
    // place at its end ("Glendale, CA", "Glendale, CA 91203", or the chosen city alone) gives way
    // to the chosen one; an empty address becomes the place.
    static QString addressWithPlace(const QString &address, const QString &city, const QString &state);

    void FormShow(const QString &startZip);
    enum class Kind { Code, City, County };
    void search(Kind kind);
    void choose(); // "선택"

    ClientDataset cdZipcode;
    QLineEdit *zipEdit = nullptr;
    QLineEdit *cityEdit = nullptr;
    QLineEdit *countyEdit = nullptr;
    QTableWidget *resultGrid = nullptr;
    QPushButton *chooseButton = nullptr;
    QLabel *bannerLabel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QLineEdit *m_openerZip = nullptr;
    QLineEdit *m_openerAddress = nullptr;
};

} // namespace orvela::membership
