// The part of ClientDataset that takes structure and rows from a query result.
#include "ClientDataset.h"

#include "DatasetError.h"
#include "FieldValue.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace orvela
{

namespace
{

// The width a text column shows in characters. The MySQL client reports widths in bytes of the
// connection's character set (utf8mb4: 4 per character), so VARCHAR(100) arrives as 400.
int characterWidth(const QSqlField &column, const QSqlDriver *driver)
{
    const int length = column.length();
    if (length <= 0)
        return 0;
    if (driver && driver->dbmsType() == QSqlDriver::MySqlServer)
        return length / 4;
    return length;
}

QList<DatasetField> fieldsOf(const QSqlRecord &record, const QSqlDriver *driver)
{
    QList<DatasetField> fields;
    QSet<QString> taken;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField column = record.field(i);
        QString name = column.name();
        for (int n = 1; taken.contains(name.toCaseFolded()); ++n)
            name = QStringLiteral("%1_%2").arg(column.name()).arg(n);
        taken.insert(name.toCaseFolded());
        DatasetField field;
        field.name = name;
        field.type = fieldTypeFor(column.metaType());
        if (field.type == FieldType::Text)
            field.size = characterWidth(column, driver);
        fields.append(field);
    }
    return fields;
}

} // namespace

void ClientDataset::setFieldsFrom(const QSqlRecord &record, const QSqlDriver *driver)
{
    setFields(fieldsOf(record, driver));
}

QueryRows readQueryRows(QSqlQuery &query)
{
    if (!query.isActive() || !query.isSelect())
        throw DatasetError(QStringLiteral("The query holds no result to copy"));
    if (query.isForwardOnly() && query.at() != QSql::BeforeFirstRow)
        throw DatasetError(QStringLiteral("The forward-only query was already read; its first rows are gone"));

    QueryRows read;
    read.fields = fieldsOf(query.record(), query.driver());
    if (query.size() > 0)
        read.rows.reserve(query.size());
    const int columnCount = int(read.fields.size());
    // One row's values at a time, packed into its record as soon as they are read.
    QVariantList row;
    row.reserve(columnCount);
    for (bool more = query.isForwardOnly() ? query.next() : query.first(); more; more = query.next()) {
        row.clear();
        for (int i = 0; i < columnCount; ++i)
            row.append(query.isNull(i) ? QVariant() : toFieldValue(query.value(i), read.fields[i].type));
        read.rows.emplace_back(row);
    }
    if (query.lastError().isValid())
        throw DatasetError(QStringLiteral("Reading the query result failed: %1").arg(query.lastError().text()));
    return read;
}

int ClientDataset::copyFrom(QSqlQuery &query)
{
    // Everything is read before the dataset changes, so a failed read leaves it as it was.
    return takeRows(readQueryRows(query));
}

int ClientDataset::takeRows(QueryRows read)
{
    const int copied = int(read.rows.size());
    ControlsDisabled hold(*this);
    markChanged();
    discardEdit();
    replaceFields(std::move(read.fields));
    replaceRows(std::move(read.rows));
    return copied;
}

} // namespace orvela
