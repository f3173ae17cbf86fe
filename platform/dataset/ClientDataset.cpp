/*
 * Keeps records in memory and presents them as a filtered list with a cursor. m_rows stores the
 * records, m_visible lists the storage positions that pass the filter, and m_current is an index
 * into m_visible, or -1 without a record. Edits go to m_buffer: post stores it and cancel drops
 * it, while navigation posts a pending edit first. Changes are announced row by row, or, while
 * controls are disabled, as one reset that markChanged starts and enableControls finishes.
 */
#include "ClientDataset.h"

#include "DatasetError.h"
#include "FieldValue.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace orvela
{

namespace
{

QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

// The static object outlives every caller, which makes returning a reference valid.
const QVariant &emptyValue()
{
    static const QVariant empty;
    return empty;
}

} // namespace

ClientDataset::ClientDataset(QObject *parent) : QObject(parent)
{
}

// ---- structure

void ClientDataset::setFields(const QList<DatasetField> &fields)
{
    // The whole list is checked before anything changes, so a refused one leaves the dataset as it
    // was. Names are compared case-folded: "Name" and "NAME" count as the same field.
    QSet<QString> seen;
    for (const DatasetField &field : fields) {
        if (field.name.isEmpty())
            throw DatasetError(QStringLiteral("A field needs a name"));
        const QString folded = foldedName(field.name);
        if (seen.contains(folded))
            throw DatasetError(QStringLiteral("Field '%1' is defined twice").arg(field.name));
        seen.insert(folded);
    }
    // The order matters: resetStarted has to go out while the old fields and rows are still in
    // place, and the guard keeps controls disabled until the new ones are complete.
    ControlsDisabled hold(*this);
    markChanged();
    discardEdit();
    replaceFields(fields);
    replaceRows({});
}

// Rebuilds the name index along with the fields, since the two have to agree. Stored rows are not
// converted to the new fields, so callers replace them right afterwards.
void ClientDataset::replaceFields(QList<DatasetField> fields)
{
    m_fields = std::move(fields);
    m_positionByFoldedName.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_positionByFoldedName.insert(foldedName(m_fields[i].name), i);
    ++m_structureVersion;
}

const DatasetField &ClientDataset::field(int position) const
{
    if (position < 0 || position >= m_fields.size())
        throw DatasetError(
            QStringLiteral("Field index %1 out of range (%2 fields)").arg(position).arg(m_fields.size()));
    return m_fields[position];
}

int ClientDataset::findField(const QString &name) const
{
    return m_positionByFoldedName.value(foldedName(name), -1);
}

int ClientDataset::fieldPosition(const QString &name) const
{
    const int position = findField(name);
    if (position < 0)
        throw DatasetError(QStringLiteral("Field '%1' not found").arg(name));
    return position;
}

void ClientDataset::setDisplayLabel(const QString &fieldName, const QString &label)
{
    // Looked up before the reset begins, so an unknown name throws without any signal.
    const int position = fieldPosition(fieldName);
    ControlsDisabled hold(*this);
    markChanged();
    m_fields[position].displayLabel = label;
}

void ClientDataset::setHoldsImage(const QString &fieldName, bool holdsImage)
{
    const int position = fieldPosition(fieldName);
    ControlsDisabled hold(*this);
    markChanged();
    m_fields[position].holdsImage = holdsImage;
}

// ---- records

void ClientDataset::emptyDataSet()
{
    ControlsDisabled hold(*this);
    markChanged();
    discardEdit();
    replaceRows({});
}

// Swaps the storage without row signals, so the caller must have disabled controls and called
// markChanged before.
void ClientDataset::replaceRows(std::vector<PackedRecord> rows)
{
    ++m_recordsVersion;
    m_rows = std::move(rows);
    // An empty dataset is at both ends at once; otherwise only the beginning is flagged.
    const auto toFirstRecord = [this] {
        setCurrent(m_visible.empty() ? -1 : 0);
        m_bof = true;
        m_eof = m_visible.empty();
    };
    // When the filter throws, it has been dropped and all new rows are visible. The cursor still
    // has to be reset before the error goes on, or it could point beyond them.
    try {
        applyFilterToAllRows();
    } catch (...) {
        toFirstRecord();
        throw;
    }
    toFirstRecord();
}

// Stores a finished record directly, without passing through the insert state. The cursor stays
// where it is unless there was no current record.
void ClientDataset::appendRecord(QVariantList values)
{
    checkBrowseMode();
    if (values.size() != m_fields.size())
        throw DatasetError(QStringLiteral("%1 values for %2 fields").arg(values.size()).arg(m_fields.size()));
    for (int i = 0; i < int(values.size()); ++i) {
        // Text arrives as text from every read: only other types need converting.
        if (m_fields[i].type != FieldType::Text || values[i].metaType().id() != QMetaType::QString)
            values[i] = toFieldValue(values[i], m_fields[i].type);
    }
    // Conversion and filter both run before anything is announced or stored, so an error in either
    // leaves the records unchanged.
    const bool visible = passesFilter(values);
    // The visible row and the storage position differ under a filter: with 5 stored and 3 visible
    // records the new one becomes row 3 at storage position 5.
    const int row = recordCount();
    if (visible) {
        if (controlsDisabled())
            markChanged();
        else
            emit recordAboutToBeInserted(row);
    }
    // Also counts a record the filter hides, although no signal is sent for it.
    ++m_recordsVersion;
    m_rows.emplace_back(values);
    if (visible) {
        m_visible.push_back(int(m_rows.size()) - 1);
        if (!controlsDisabled())
            emit recordInserted(row);
        if (m_current < 0) {
            setCurrent(0);
            m_bof = m_eof = false;
        }
    }
}

int ClientDataset::shareRecordsOf(const ClientDataset &source)
{
    // Rows are counted among the visible ones, so records hidden by the source's filter are not
    // taken over.
    std::vector<int> all(size_t(source.recordCount()));
    std::iota(all.begin(), all.end(), 0);
    return shareRecordsOf(source, all);
}

int ClientDataset::shareRecordsOf(const ClientDataset &source, const std::vector<int> &sourceRows)
{
    // Collected completely before this dataset changes: a bad row number leaves it untouched, and
    // a dataset can also be its own source.
    std::vector<PackedRecord> rows;
    rows.reserve(sourceRows.size());
    for (const int row : sourceRows) {
        if (row < 0 || row >= source.recordCount())
            throw DatasetError(QStringLiteral("Row %1 out of range (%2 records)").arg(row).arg(source.recordCount()));
        // A pending edit of the source is not a stored record yet: its stored values are shared.
        rows.push_back(source.m_rows[size_t(source.m_visible[size_t(row)])]);
    }
    ControlsDisabled hold(*this);
    markChanged();
    discardEdit();
    if (&source != this)
        replaceFields(source.m_fields);
    // This dataset's own filter applies to the new rows, so the returned count can be lower than
    // the number of rows asked for.
    replaceRows(std::move(rows));
    return recordCount();
}

// ---- navigation

void ClientDataset::first()
{
    // Posting can push the edited record out of the filter, so the visible rows are looked at only
    // afterwards.
    checkBrowseMode();
    setCurrent(m_visible.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_visible.empty();
}

void ClientDataset::last()
{
    checkBrowseMode();
    // Without visible rows this gives -1, the value for no current record.
    setCurrent(recordCount() - 1);
    m_eof = true;
    m_bof = m_visible.empty();
}

void ClientDataset::next()
{
    checkBrowseMode();
    // Reaching the last row does not set m_eof; only a further call does. With 3 rows and the
    // cursor on row 2, next leaves it there and sets m_eof, so a loop that runs until the end sees
    // the last row too.
    if (m_current + 1 < recordCount()) {
        setCurrent(m_current + 1);
        m_bof = m_eof = false;
    } else {
        m_eof = true;
    }
}

void ClientDataset::prior()
{
    checkBrowseMode();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

void ClientDataset::moveTo(int row)
{
    checkBrowseMode();
    // std::clamp needs a lower bound that is not above the upper one, which 0 and -1 would break.
    // With 5 rows, 9 becomes 4 and -2 becomes 0.
    if (m_visible.empty())
        return;
    setCurrent(std::clamp(row, 0, recordCount() - 1));
    m_bof = m_eof = false;
}

// Scans the visible rows from the top and stops at the first match. Without a match the cursor
// stays, though a pending edit has been posted by then.
bool ClientDataset::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    checkBrowseMode();
    const int position = fieldPosition(fieldName);
    // Part of a value or another letter case makes sense only for text, so these options compare
    // texts for other field types too: "12" as a partial key matches a stored text "120".
    const bool byText = options.caseInsensitive || options.partialKey || m_fields[position].type == FieldType::Text;
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wantedText = byText ? fieldText(toFieldValue(value, FieldType::Text)) : QString();
    const QVariant wantedValue = byText ? QVariant() : toFieldValue(value, m_fields[position].type);
    for (int row = 0; row < recordCount(); ++row) {
        const QVariant stored = m_rows[m_visible[row]].at(position);
        bool matches = false;
        if (!byText)
            matches = stored == wantedValue;
        else if (options.partialKey)
            matches = fieldText(stored).startsWith(wantedText, cs);
        else
            matches = fieldText(stored).compare(wantedText, cs) == 0;
        if (matches) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

// ---- values

QVariant ClientDataset::value(int position) const
{
    // Called for its range check alone; the result is not needed.
    field(position);
    // During an edit the buffer answers, so callers see values that are not posted yet.
    if (m_state != DatasetState::Browse)
        return m_buffer.at(position);
    return m_current < 0 ? emptyValue() : m_rows[m_visible[m_current]].at(position);
}

QVariant ClientDataset::value(const QString &fieldName) const
{
    return value(fieldPosition(fieldName));
}

QString ClientDataset::text(int position) const
{
    return fieldText(value(position));
}

QString ClientDataset::text(const QString &fieldName) const
{
    return fieldText(value(fieldName));
}

void ClientDataset::setValue(int position, const QVariant &value)
{
    const DatasetField &target = field(position);
    if (m_state == DatasetState::Browse)
        throw DatasetError(QStringLiteral("Dataset not in edit or insert mode (field '%1')").arg(target.name));
    // Only the buffer changes here; the stored record keeps its old value until post.
    m_buffer[position] = toFieldValue(value, target.type);
    if (controlsDisabled())
        markChanged();
    else
        emit recordChanged(m_current);
}

void ClientDataset::setValue(const QString &fieldName, const QVariant &value)
{
    setValue(fieldPosition(fieldName), value);
}

// Meant for reading arbitrary cells: a row or column out of range gives an empty QVariant instead
// of the DatasetError that value throws. The row being edited is read from the buffer.
QVariant ClientDataset::valueAt(int row, int position) const
{
    if (row < 0 || row >= recordCount() || position < 0 || position >= fieldCount())
        return {};
    if (row == m_current && m_state != DatasetState::Browse)
        return m_buffer.at(position);
    return m_rows[m_visible[row]].at(position);
}

// ---- editing

void ClientDataset::append()
{
    checkBrowseMode();
    // Noted after checkBrowseMode, because posting may move the cursor; cancel returns to this
    // position.
    m_currentBeforeInsert = m_current;
    insertRecordAt(recordCount(), int(m_rows.size()));
}

void ClientDataset::insert()
{
    checkBrowseMode();
    m_currentBeforeInsert = m_current;
    // The new record takes the place of the current one, which moves down in the list and in
    // storage. Without a current record it goes to the end of storage, behind records the filter
    // may hide.
    if (m_current < 0)
        insertRecordAt(0, int(m_rows.size()));
    else
        insertRecordAt(m_current, m_visible[m_current]);
}

// Puts an empty placeholder into storage and into the visible rows without asking the filter,
// which decides only at post. Example: with m_visible {0,2,5}, row 1 and storage position 2, the
// later positions shift to {0,3,6} and the list becomes {0,2,3,6}.
void ClientDataset::insertRecordAt(int row, int storageIndex)
{
    QVariantList empty(fieldCount());
    if (controlsDisabled())
        markChanged();
    else
        emit recordAboutToBeInserted(row);
    // Appending at the end of storage moves no stored record, so bulk appends stay linear.
    if (storageIndex < int(m_rows.size()))
        for (int &index : m_visible)
            if (index >= storageIndex)
                ++index;
    ++m_recordsVersion;
    m_rows.insert(m_rows.begin() + storageIndex, PackedRecord(empty));
    m_visible.insert(m_visible.begin() + row, storageIndex);
    m_buffer = empty;
    if (!controlsDisabled())
        emit recordInserted(row);
    setState(DatasetState::Insert);
    setCurrent(row);
    m_bof = m_eof = false;
}

void ClientDataset::edit()
{
    // A second call during an edit or insert must not refill the buffer, as that would lose the
    // values set so far.
    if (m_state != DatasetState::Browse)
        return;
    if (m_current < 0)
        throw DatasetError(QStringLiteral("Cannot edit: the dataset has no current record"));
    m_buffer = m_rows[m_visible[m_current]].values();
    setState(DatasetState::Edit);
}

void ClientDataset::post()
{
    if (m_state == DatasetState::Browse)
        return;
    // Decided before anything is stored, so a filter that throws leaves the record in its state.
    const bool stillVisible = passesFilter(m_buffer);
    const int row = m_current;
    ++m_recordsVersion;
    m_rows[m_visible[row]] = PackedRecord(m_buffer);
    m_buffer.clear();
    m_currentBeforeInsert = -1;
    setState(DatasetState::Browse);
    if (stillVisible) {
        if (controlsDisabled())
            markChanged();
        else
            emit recordChanged(row);
        return;
    }
    // The record no longer passes the filter: it leaves the visible rows but stays stored.
    removeVisibleRecord(row, false);
}

void ClientDataset::cancel()
{
    if (m_state == DatasetState::Browse)
        return;
    // Read now, because setState overwrites it. Cancelling an edit needs no restoring, since the
    // stored record was never touched; cancelling an insert has to take the placeholder out again.
    const bool wasInsert = m_state == DatasetState::Insert;
    const int row = m_current;
    m_buffer.clear();
    setState(DatasetState::Browse);
    if (!wasInsert) {
        if (controlsDisabled())
            markChanged();
        else
            emit recordChanged(row);
        return;
    }
    const int before = m_currentBeforeInsert;
    m_currentBeforeInsert = -1;
    removeVisibleRecord(row, true);
    // The rows are again as they were before the insert, so the old position is valid again.
    setCurrent(before);
    m_bof = before < 0;
    m_eof = before < 0;
}

void ClientDataset::deleteRecord()
{
    // A record still being inserted was never posted, so cancelling removes it and puts the cursor
    // back where it was before.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_current < 0)
        throw DatasetError(QStringLiteral("Cannot delete: the dataset has no current record"));
    removeVisibleRecord(m_current, true);
}

// Removes a row from view and, if asked, from storage, where the positions behind it then move up.
// Example: erasing row 1 of {0,3,6} takes out storage position 3 and leaves {0,5}.
void ClientDataset::removeVisibleRecord(int row, bool eraseStorage)
{
    if (controlsDisabled())
        markChanged();
    else
        emit recordAboutToBeRemoved(row);
    const int storageIndex = m_visible[row];
    m_visible.erase(m_visible.begin() + row);
    if (eraseStorage) {
        ++m_recordsVersion;
        m_rows.erase(m_rows.begin() + storageIndex);
        for (int &index : m_visible)
            if (index > storageIndex)
                --index;
    }
    if (!controlsDisabled())
        emit recordRemoved(row);
    // The record that followed moves into this row and becomes current; after the last row it is
    // the new last one, and -1 when none is left.
    setCurrent(std::min(row, recordCount() - 1));
    m_bof = m_eof = m_visible.empty();
}

// If the filter throws during post, the error passes through and the calling operation does not
// take place.
void ClientDataset::checkBrowseMode()
{
    if (m_state != DatasetState::Browse)
        post();
}

// Unlike cancel, this leaves the placeholder of an insert in m_rows, so it is fit only for callers
// that replace all rows next.
void ClientDataset::discardEdit()
{
    m_buffer.clear();
    m_currentBeforeInsert = -1;
    setState(DatasetState::Browse);
}

void ClientDataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// ---- filtering

void ClientDataset::setFilter(RecordFilter filter)
{
    checkBrowseMode();
    ControlsDisabled hold(*this);
    markChanged();
    // The old filter is kept aside because applyFilterToAllRows clears m_filter when the new one
    // throws.
    RecordFilter previous = std::exchange(m_filter, std::move(filter));
    try {
        applyFilterToAllRows();
    } catch (...) {
        m_filter = std::move(previous);
        // After the failure every record is visible, so the old filter has to run again to bring
        // back its selection.
        try {
            applyFilterToAllRows();
        } catch (...) {
            // applyFilterToAllRows dropped the old filter too; all records are visible.
        }
        first();
        throw;
    }
    first();
}

// For callers that already know which records pass. The filter is not run now, only on later
// appends, posts and reloads, so the list has to agree with it. The numbers are storage positions,
// not visible rows.
void ClientDataset::setFilter(RecordFilter filter, std::vector<int> keptRecords)
{
    checkBrowseMode();
    // Strictly ascending also excludes duplicates: {0,2,5} is accepted, {2,2} is refused.
    for (std::size_t i = 0; i < keptRecords.size(); ++i)
        if (keptRecords[i] < 0 || keptRecords[i] >= int(m_rows.size()) ||
            (i > 0 && keptRecords[i] <= keptRecords[i - 1]))
            throw DatasetError(QStringLiteral("The kept records are not ascending storage positions"));
    ControlsDisabled hold(*this);
    markChanged();
    m_filter = std::move(filter);
    m_visible = std::move(keptRecords);
    first();
}

void ClientDataset::setPrefixFilter(const QString &fieldName, const QString &prefix,
                                    Qt::CaseSensitivity caseSensitivity)
{
    setFilter(textStartsWith(fieldName, prefix, caseSensitivity));
}

void ClientDataset::clearFilter()
{
    setFilter({});
}

bool ClientDataset::passesFilter(const QVariantList &values) const
{
    return !m_filter || m_filter(RecordView(*this, values));
}

bool ClientDataset::passesFilter(const PackedRecord &record) const
{
    return !m_filter || m_filter(RecordView(*this, record));
}

// Renews m_visible but leaves the cursor alone, so callers have to set it afterwards, also when
// this throws.
void ClientDataset::applyFilterToAllRows()
{
    std::vector<int> visible;
    visible.reserve(m_rows.size());
    try {
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (passesFilter(m_rows[i]))
                visible.push_back(i);
    } catch (...) {
        // A filter that cannot work on these records (its field is gone) is dropped, so every
        // record stays reachable; the caller still hears of the error.
        m_filter = {};
        m_visible.resize(m_rows.size());
        std::iota(m_visible.begin(), m_visible.end(), 0);
        throw;
    }
    m_visible = std::move(visible);
}

// ---- controls and notifications

void ClientDataset::disableControls()
{
    ++m_disableCount;
}

void ClientDataset::enableControls()
{
    // Calls nest: just the one that brings the count back to 0 sends signals, and a surplus call
    // does nothing.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_resetPending) {
        // Cleared before the signal, so a change made by a listener starts a new reset. The
        // current row is announced after each reset even if its number is the same, since a
        // different record may be there.
        m_resetPending = false;
        m_currentPending = true;
        emit resetFinished();
    }
    if (m_currentPending) {
        m_currentPending = false;
        emit currentChanged(m_current);
    }
}

// The first change sends resetStarted and later ones join the same reset. Controls have to be
// disabled at this point, because enableControls is what ends it.
void ClientDataset::markChanged()
{
    if (m_resetPending)
        return;
    m_resetPending = true;
    emit resetStarted();
}

void ClientDataset::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    // While controls are disabled moves are only noted, and enableControls reports the final
    // position once.
    if (controlsDisabled())
        m_currentPending = true;
    else
        emit currentChanged(row);
}

} // namespace orvela
