#pragma once

#include <QWidget>

class QListView;
class QStackedWidget;

namespace orvela::membership
{

class MemberGridModel;
class MemberBandHeader;

// The member list "cxGrid1": the banded view (a photo band and three rows of basic information per
// member, the address on a row of its own) and, on request, the card view of the same members.
class MemberListViews : public QWidget
{
    Q_OBJECT
public:
    explicit MemberListViews(MemberGridModel *members, QWidget *parent = nullptr);

    QListView *bandedView() const { return m_banded; }
    QListView *cardView() const { return m_cards; }
    void showCards(bool cards);
    bool cardsShown() const;

signals:
    // A member of the list was clicked, by row.
    void memberClicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MemberGridModel *m_members;
    QStackedWidget *m_levels;
    QWidget *m_bandedLevel;
    MemberBandHeader *m_header;
    QListView *m_banded;
    QListView *m_cards;
};

// The line height the banded record and the card are laid out with for a font.
int memberLineHeight(const QFontMetrics &metrics);

} // namespace orvela::membership
