#pragma once

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>

class QWidget;

// Small builders the entry forms share for their controls.
namespace orvela::membership::entry
{

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    return named(new QLineEdit(parent), name);
}

// A list that shows a prompt ("선택", "직분선택", …) until the user chooses an item.
inline QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

inline QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = named(new QDateEdit(QDate::currentDate(), parent), name);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

// A control with a small button beside it, as one cell of a field grid.
QWidget *withButton(QWidget *parent, QWidget *control, QWidget *button);

// Refills a list with the code-list entries of one category, in list order, and shows `shown`.
void fillFromCodeList(QComboBox *list, int category, const QString &shown);

} // namespace orvela::membership::entry
