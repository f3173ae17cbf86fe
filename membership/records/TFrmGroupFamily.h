#pragma once

#include "ClientDataset.h"

#include <QWidget>

class QListWidget;
class QTableWidget;

namespace orvela::membership
{

// "가족관계 설정": the church's home telephone numbers, and for the one chosen the members who
// share it with their family codes, so the office can see who lives together but is not yet one
// family. A double click opens the member in the member view, where his family code is set.
class TFrmGroupFamily : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmGroupFamily(QWidget *owner);

    // Reads the active members and lists their home telephone numbers, each once.
    void FormShow();
    // Selects the first number equal to this one and shows its members; false when none is.
    bool selectPhone(const QString &homePhone);
    void showMembersOfChosenPhone(); // the list's click action

    QListWidget *phoneList = nullptr; // a check list of home telephone numbers
    QTableWidget *memberGrid = nullptr;

private:
    void buildLayout();
    ClientDataset m_members;
};

} // namespace orvela::membership
