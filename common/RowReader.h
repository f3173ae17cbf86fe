#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvela
{
class ClientDataset;
}

// Turning a loaded row document into records of a caller's dataset: each row becomes one record.
// A row that cannot be read ends the read with RowDocumentError; the records before it stay and the
// unfinished one is dropped.

namespace orvela::common
{

class RowDocument;

struct TagColumn {
    QString tag;
    // The text must be a whole number and is stored as one.
    bool number = false;
};

// Empties the dataset with its controls disabled; an error while emptying is ignored.
void emptyQuietly(ClientDataset &cds);

// The first listed tag into field 0, the second into field 1, and so on.
int fillByPosition(const RowDocument &answer, ClientDataset &cds, const QList<TagColumn> &columns);

struct NamedRead {
    QStringList tags;
    // Tags from this position on may be missing: a row that lacks one stops being filled there,
    // without error. -1: every tag is required.
    int optionalFrom = -1;
    // Key of the text cipher the member columns pass through (the church code).
    QString cipherKey;
};

// Every listed tag into the field of the same name (compared without regard to case; "lon" goes to
// "long" where the dataset has no "lon"); a tag without a field is skipped, a field without a tag
// stays empty. NAME, HAND_PHONE and EMAIL pass through the text cipher; ADDRESS is decoded from its
// URL form, passes through the cipher, and its "+" become spaces.
int fillByName(const RowDocument &answer, ClientDataset &cds, const NamedRead &read);

// A member address as the store keeps it (URL form, through the text cipher) turned into the text
// people read: decoded, deciphered with cipherKey, every "+" a space.
QString storedAddressText(const QString &stored, const QString &cipherKey);

} // namespace orvela::common
