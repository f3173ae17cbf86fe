#pragma once

#include "DatasetField.h"
#include "PackedRecord.h"
#include "RecordFilter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

class QSqlDriver;
class QSqlQuery;
class QSqlRecord;

namespace orvela
{

enum class DatasetState { Browse, Edit, Insert };

// The columns and every row of a query result, read out and converted, not yet any dataset's: a
// read on another thread hands these over for a dataset to take.
struct QueryRows {
    QList<DatasetField> fields;
    std::vector<PackedRecord> rows;
};

// Reads the query's columns and rows as copyFrom does (the same rules; DatasetError on an error).
QueryRows readQueryRows(QSqlQuery &query);

struct LocateOptions {
    bool caseInsensitive = false;
    // The value only has to begin the field's text.
    bool partialKey = false;
};

// An in-memory table the screens fill, walk and show: typed fields by name (case-insensitive) and by
// position, records with a current one, append/insert/edit then post or cancel, a filter written as
// code, and a copy of a query's result.
//
// Rules callers rely on:
// - Moving, locating, appending and changing the filter first post a pending edit or insert.
// - While a record is edited or inserted, reads of the current record (and of its row by views) see
//   the edit buffer; post stores it, cancel drops it (an inserted record disappears again).
// - A filter decides which records navigation, recordCount() and views see. It stays set when the
//   records or even the fields are replaced, and is applied to the new ones.
// - A record that no longer passes the filter after post leaves the view.
// - Values are converted to the field's type when set; a null value is the empty value QVariant().
// - Between disableControls() and the matching enableControls() no per-record signal is sent; the
//   change is announced once (resetStarted() at the first change, resetFinished() at the end).
class ClientDataset : public QObject
{
    Q_OBJECT
public:
    explicit ClientDataset(QObject *parent = nullptr);

    // Structure. Replacing the fields empties the dataset.
    void setFields(const QList<DatasetField> &fields);
    // The columns of a query result, named as the query names them (a repeated name gets "_1", "_2").
    // Pass the query's driver so text widths come out in characters rather than the driver's bytes.
    void setFieldsFrom(const QSqlRecord &record, const QSqlDriver *driver = nullptr);
    const QList<DatasetField> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    const DatasetField &field(int position) const;
    // Throws DatasetError for an unknown name; findField answers -1 instead.
    int fieldPosition(const QString &name) const;
    int findField(const QString &name) const;
    void setDisplayLabel(const QString &fieldName, const QString &label);
    void setHoldsImage(const QString &fieldName, bool holdsImage = true);
    // Changes whenever the fields are replaced; lets filters cache field positions.
    quint64 structureVersion() const { return m_structureVersion; }

    // Records seen through the filter, and all stored ones.
    int recordCount() const { return int(m_visible.size()); }
    int totalRecordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_visible.empty(); }
    void emptyDataSet();
    // Replaces fields and records by the query's columns and rows (from its first row, whatever its
    // position) and moves to the first record. The query must be an active SELECT; a forward-only
    // query must not have been read yet. Returns the number of rows copied. On an error the dataset
    // keeps what it held and DatasetError is thrown.
    int copyFrom(QSqlQuery &query);
    // Replaces fields and records by rows read with readQueryRows and moves to the first record.
    int takeRows(QueryRows read);
    // Appends one stored record holding these values (one per field, converted to the field
    // types) without going through an edit: the bulk fill of a read. Stays on the current record;
    // throws DatasetError for a value that does not convert or a wrong number of values.
    void appendRecord(QVariantList values);
    // Replaces fields and records by the source's records its filter lets through (all of them, or
    // only the given rows as views count them, in that order). The values are shared with the source
    // rather than copied: a record costs a pointer until one side changes it, and a change made on
    // either side stays on that side.
    int shareRecordsOf(const ClientDataset &source);
    int shareRecordsOf(const ClientDataset &source, const std::vector<int> &sourceRows);
    // Changes whenever records are added, removed, replaced or changed by a post.
    quint64 recordsVersion() const { return m_recordsVersion; }

    // Navigation over the records the filter lets through.
    void first();
    void last();
    void next();
    void prior();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // 1-based number of the current record; 0 when there is none.
    int recNo() const { return m_current + 1; }
    void setRecNo(int recNo) { moveTo(recNo - 1); }
    // 0-based row of the current record as views count rows; -1 when there is none.
    int currentRow() const { return m_current; }
    void moveTo(int row);
    // Moves to the first record whose field matches; stays put and answers false when none does.
    // Without options a text field is compared exactly and other fields by typed value.
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});

    // Values of the current record (the empty value when there is none).
    QVariant value(int position) const;
    QVariant value(const QString &fieldName) const;
    QString text(int position) const;
    QString text(const QString &fieldName) const;
    bool isNull(const QString &fieldName) const { return !value(fieldName).isValid(); }
    // Only in edit or insert state; throws DatasetError otherwise or when the value does not convert.
    void setValue(int position, const QVariant &value);
    void setValue(const QString &fieldName, const QVariant &value);
    // The value a view shows at a row: the edit buffer for the current row while editing.
    QVariant valueAt(int row, int position) const;

    // Editing.
    DatasetState state() const { return m_state; }
    void append();
    // Inserts a new record before the current one.
    void insert();
    // Throws DatasetError when there is no current record.
    void edit();
    void post();
    void cancel();
    // Deletes the current record; in insert state it cancels the insert instead.
    void deleteRecord();

    // Filtering.
    void setFilter(RecordFilter filter);
    // The same, when the caller already knows which stored records the filter keeps (from an index
    // of its own, kept beside recordsVersion()): `keptRecords` holds their storage positions in
    // ascending order, which are the rows as views count them while no filter is set. Nothing is
    // evaluated now; the filter decides about records posted or replaced later. Views hear of the
    // change as a reset like with setFilter.
    void setFilter(RecordFilter filter, std::vector<int> keptRecords);
    // The common name search: records whose field begins with the text, matched literally.
    void setPrefixFilter(const QString &fieldName, const QString &prefix,
                         Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);
    void clearFilter();
    bool isFiltered() const { return bool(m_filter); }

    // Bulk changes; calls nest.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

signals:
    // A change too large for per-record signals (new fields, new records, a filter, a bulk change)
    // starts and ends. Views reset between the two.
    void resetStarted();
    void resetFinished();
    void recordAboutToBeInserted(int row);
    void recordInserted(int row);
    void recordAboutToBeRemoved(int row);
    void recordRemoved(int row);
    // Values shown at a row changed (an edit, a post, a cancel).
    void recordChanged(int row);
    void currentChanged(int row);
    void stateChanged(orvela::DatasetState state);

private:
    void checkBrowseMode();
    void discardEdit();
    void setState(DatasetState state);
    void setCurrent(int row);
    void markChanged();
    void insertRecordAt(int row, int storageIndex);
    void removeVisibleRecord(int row, bool eraseStorage);
    bool passesFilter(const QVariantList &values) const;
    bool passesFilter(const PackedRecord &record) const;
    void applyFilterToAllRows();
    void replaceFields(QList<DatasetField> fields);
    void replaceRows(std::vector<PackedRecord> rows);

    QList<DatasetField> m_fields;
    QHash<QString, int> m_positionByFoldedName;
    quint64 m_structureVersion = 0;
    quint64 m_recordsVersion = 0;
    std::vector<PackedRecord> m_rows;
    // Storage indexes of the records the filter lets through, in storage order.
    std::vector<int> m_visible;
    RecordFilter m_filter;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    DatasetState m_state = DatasetState::Browse;
    QVariantList m_buffer;
    int m_currentBeforeInsert = -1;
    int m_disableCount = 0;
    bool m_resetPending = false;
    bool m_currentPending = false;
};

// Holds a dataset's controls disabled for a scope, also when the scope ends by an exception.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(ClientDataset &dataset) : m_dataset(dataset) { m_dataset.disableControls(); }
    ~ControlsDisabled() { m_dataset.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    ClientDataset &m_dataset;
};

} // namespace orvela
