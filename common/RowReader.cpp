/*
 * Copies the rows of a loaded XML answer into a dataset, one record per row. Both fill functions
 * look up the document's number for each tag once, then hand fillRows a callback that sets the
 * values of one record. fillRows appends that record only after the callback returns, so an
 * exception drops the current row and keeps the earlier ones. Neither function empties the dataset
 * first, and the count returned is the dataset's own, not the number of rows added.
 */
#include "RowReader.h"

#include "ClientDataset.h"
#include "DatasetError.h"
#include "RowDocument.h"
#include "RowDocumentError.h"
#include "TextCipher.h"
#include "TextEncodings.h"

#include <functional>
#include <vector>

namespace orvela::common
{

void emptyQuietly(ClientDataset &cds)
{
    // Only DatasetError is swallowed; any other exception still reaches the caller.
    try {
        ControlsDisabled quiet(cds);
        cds.emptyDataSet();
    } catch (const DatasetError &) {
    }
}

namespace
{

// Appends one record per row, its values made by fillRow in place; keeps the records before a
// failing row. Each record is stored whole at once, so a large answer costs no edit per field.
int fillRows(const RowDocument &answer, ClientDataset &cds, const std::function<void(int, QVariantList &)> &fillRow)
{
    ControlsDisabled quiet(cds);
    const int fieldCount = cds.fieldCount();
    for (int row = 0; row < answer.rowCount(); ++row) {
        // One null value per field to begin with, so a field that fillRow leaves alone is stored
        // empty.
        QVariantList values(fieldCount);
        fillRow(row, values);
        cds.appendRecord(std::move(values));
    }
    return cds.recordCount();
}

QString missingTagMessage(int row, const QString &tag)
{
    return QStringLiteral("Row %1 of the answer has no tag %2").arg(row + 1).arg(tag);
}

enum class Conversion { None, Cipher, Address };

// Case is ignored here but not in the answer's tag lookup: a listed "name" gets the cipher, yet
// finds only a column spelled "name".
Conversion conversionFor(const QString &tag)
{
    for (const char *name : {"NAME", "HAND_PHONE", "EMAIL"})
        if (tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return Conversion::Cipher;
    if (tag.compare(QLatin1String("ADDRESS"), Qt::CaseInsensitive) == 0)
        return Conversion::Address;
    return Conversion::None;
}

} // namespace

int fillByPosition(const RowDocument &answer, ClientDataset &cds, const QList<TagColumn> &columns)
{
    std::vector<int> tagNumbers;
    for (const TagColumn &column : columns)
        tagNumbers.push_back(answer.tagNumber(column.tag));
    // Checked before any record is appended, so a list that is too long changes nothing. It also
    // keeps values[i] below in range.
    if (columns.size() > cds.fieldCount())
        throw DatasetError(QStringLiteral("%1 tags for %2 fields").arg(columns.size()).arg(cds.fieldCount()));
    return fillRows(answer, cds, [&](int row, QVariantList &values) {
        for (int i = 0; i < int(columns.size()); ++i) {
            // The list index doubles as the likely column, so tags listed in the answer's order
            // are found at the first look. A tag that no row holds has number -1, which matches no
            // column, so the first row throws.
            const QString *text = answer.row(row).find(tagNumbers[size_t(i)], i);
            if (!text)
                throw RowDocumentError(RowDocumentError::Kind::MissingTag, missingTagMessage(row, columns[i].tag));
            if (columns[i].number)
                values[i] = toWholeNumber(*text, columns[i].tag);
            else
                values[i] = *text;
        }
    });
}

int fillByName(const RowDocument &answer, ClientDataset &cds, const NamedRead &read)
{
    struct Target {
        QString tag;
        int tagNumber;
        int position;
        Conversion conversion;
    };
    std::vector<Target> targets;
    for (const QString &tag : read.tags) {
        int position = cds.findField(tag);
        if (position < 0 && tag.compare(QLatin1String("lon"), Qt::CaseInsensitive) == 0)
            position = cds.findField(QStringLiteral("long"));
        targets.push_back({tag, answer.tagNumber(tag), position, conversionFor(tag)});
    }
    return fillRows(answer, cds, [&](int row, QVariantList &values) {
        for (int i = 0; i < int(targets.size()); ++i) {
            const Target &target = targets[size_t(i)];
            const QString *text = answer.row(row).find(target.tagNumber, i);
            if (!text) {
                // Leaves the callback, not just this tag: with optionalFrom 3, a row lacking tag 3
                // is still appended with tags 0 to 2, and tag 4 is not read even if present.
                if (read.optionalFrom >= 0 && i >= read.optionalFrom)
                    return;
                throw RowDocumentError(RowDocumentError::Kind::MissingTag, missingTagMessage(row, target.tag));
            }
            // Tested after the lookup, so a required tag must be in the row even when the dataset
            // has no field for it.
            if (target.position < 0)
                continue;
            switch (target.conversion) {
            case Conversion::None:
                values[target.position] = *text;
                break;
            case Conversion::Cipher:
                values[target.position] = membership::DecryptWithKey(read.cipherKey, *text);
                break;
            case Conversion::Address:
                values[target.position] = storedAddressText(*text, read.cipherKey);
                break;
            }
        }
    });
}

QString storedAddressText(const QString &stored, const QString &cipherKey)
{
    // The replacement comes last, so a plus sign produced by the decoding becomes a space too.
    return membership::DecryptWithKey(cipherKey, fromUrlForm(stored)).replace(QLatin1Char('+'), QLatin1Char(' '));
}

} // namespace orvela::common
