#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace orvela
{

// The rows a report prints: a table of named values. A report reads nothing else, so any table
// (a dataset, a query model, a list built in code) prints once it is put behind this interface.
// Field names are compared without regard to case, as the programs' field names are spelled
// both ways ("hand_phone", "HAND_PHONE").
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    // The value of a field in a row; an invalid QVariant for an unknown field.
    virtual QVariant value(int row, const QString &field) const = 0;
};

// Rows held in memory, for reports whose rows a screen builds in code.
class ListRowSource : public RowSource
{
public:
    explicit ListRowSource(QStringList fields, QList<QVariantList> rows = {});
    void append(QVariantList row) { m_rows.append(std::move(row)); }

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, const QString &field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

// The position of a field in a list of names, ignoring case; -1 when absent.
int fieldIndex(const QStringList &fields, const QString &field);

} // namespace orvela
