#pragma once

#include <QString>

namespace orvela::membership
{

// The captions of the church settings' small-group page, built from the word the church uses for
// its small groups ("구역" unless it stored another, e.g. "속회").
struct SmallGroupLabels {
    QString leaderLabel; // the caption of the leader box
    QString leaderBox;   // the leader box's initial text
    QString nameLabel;
    QString listLabel;
    QString tab;
    QString gridTitle;
};

SmallGroupLabels smallGroupLabels(const QString &word);

} // namespace orvela::membership
