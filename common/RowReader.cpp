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
    try {
        ControlsDisabled quiet(cds);
        cds.emptyDataSet();
    } catch (const DatasetError &) {
    }
}

namespace
{

// Appends one record per row through fillRow; keeps the records before a failing row.
int fillRows(const RowDocument &answer, ClientDataset &cds, const std::function<void(int)> &fillRow)
{
    ControlsDisabled quiet(cds);
    try {
        for (int row = 0; row < answer.rowCount(); ++row) {
            cds.append();
            fillRow(row);
        }
        if (cds.state() == DatasetState::Insert)
            cds.post();
    } catch (...) {
        if (cds.state() != DatasetState::Browse)
            cds.cancel();
        throw;
    }
    return cds.recordCount();
}

QString missingTagMessage(int row, const QString &tag)
{
    return QStringLiteral("Row %1 of the answer has no tag %2").arg(row + 1).arg(tag);
}

enum class Conversion { None, Cipher, Address };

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
    return fillRows(answer, cds, [&](int row) {
        for (int i = 0; i < int(columns.size()); ++i) {
            const QString *text = answer.row(row).find(tagNumbers[size_t(i)]);
            if (!text)
                throw RowDocumentError(RowDocumentError::Kind::MissingTag, missingTagMessage(row, columns[i].tag));
            if (columns[i].number)
                cds.setValue(i, toWholeNumber(*text, columns[i].tag));
            else
                cds.setValue(i, *text);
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
    return fillRows(answer, cds, [&](int row) {
        for (int i = 0; i < int(targets.size()); ++i) {
            const Target &target = targets[size_t(i)];
            const QString *text = answer.row(row).find(target.tagNumber);
            if (!text) {
                if (read.optionalFrom >= 0 && i >= read.optionalFrom)
                    return;
                throw RowDocumentError(RowDocumentError::Kind::MissingTag, missingTagMessage(row, target.tag));
            }
            if (target.position < 0)
                continue;
            switch (target.conversion) {
            case Conversion::None:
                cds.setValue(target.position, *text);
                break;
            case Conversion::Cipher:
                cds.setValue(target.position, membership::DecryptWithKey(read.cipherKey, *text));
                break;
            case Conversion::Address:
                cds.setValue(target.position, storedAddressText(*text, read.cipherKey));
                break;
            }
        }
    });
}

QString storedAddressText(const QString &stored, const QString &cipherKey)
{
    return membership::DecryptWithKey(cipherKey, fromUrlForm(stored)).replace(QLatin1Char('+'), QLatin1Char(' '));
}

} // namespace orvela::common
