#include "PackedRecord.h"

#include <QDate>
#include <QString>
#include <cstring>
#include <limits>

namespace orvela
{

namespace
{

// The block: a header word (the number of values, and whether the value ends take 32 bits), the
// end of each value's bytes, one kind byte per value, then the values' bytes.
enum Kind : quint8 { Null, Text, Integer, Float, Date, Flag, Other };

constexpr quint32 kWideEnds = 0x80000000u;

Kind kindOf(const QVariant &value)
{
    if (!value.isValid())
        return Null;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return Text;
    case QMetaType::LongLong:
        return Integer;
    case QMetaType::Double:
        return Float;
    case QMetaType::QDate:
        return Date;
    case QMetaType::Bool:
        return Flag;
    default:
        return Other;
    }
}

template <typename T> void put(QByteArray &bytes, T value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

template <typename T> T get(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

PackedRecord::PackedRecord(const QVariantList &values)
{
    const int count = int(values.size());
    QByteArray payload;
    std::vector<quint32> ends(size_t(count), 0);
    QByteArray kinds(count, char(Null));
    for (int i = 0; i < count; ++i) {
        const QVariant &value = values[i];
        const Kind kind = kindOf(value);
        kinds[i] = char(kind);
        switch (kind) {
        case Null:
            break;
        case Text: {
            const QString &text = *static_cast<const QString *>(value.constData());
            // Texts start at an even place, so their characters can be read where they lie.
            if (payload.size() % 2)
                payload.append('\0');
            payload.append(reinterpret_cast<const char *>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
            break;
        }
        case Integer:
            put(payload, value.toLongLong());
            break;
        case Float:
            put(payload, value.toDouble());
            break;
        case Date:
            put(payload, value.toDate().toJulianDay());
            break;
        case Flag:
            put(payload, quint8(value.toBool()));
            break;
        case Other:
            put(payload, quint32(m_others.size()));
            m_others.append(value);
            break;
        }
        ends[size_t(i)] = quint32(payload.size());
    }
    const bool wide = payload.size() > std::numeric_limits<quint16>::max();
    const qsizetype endBytes = wide ? 4 : 2;
    // The header is padded to an even length so the payload's texts stay at even places.
    qsizetype header = 4 + count * endBytes + count;
    header += header % 2;
    m_block.reserve(header + payload.size());
    put(m_block, quint32(count) | (wide ? kWideEnds : 0u));
    for (const quint32 end : ends) {
        if (wide)
            put(m_block, end);
        else
            put(m_block, quint16(end));
    }
    m_block.append(kinds);
    if (m_block.size() < header)
        m_block.append('\0');
    m_block.append(payload);
    m_block.squeeze();
    m_others.squeeze();
}

int PackedRecord::size() const
{
    return m_block.isEmpty() ? 0 : int(get<quint32>(m_block.constData()) & ~kWideEnds);
}

QVariant PackedRecord::at(int position) const
{
    const char *block = m_block.constData();
    const quint32 word = get<quint32>(block);
    const int count = int(word & ~kWideEnds);
    Q_ASSERT(position >= 0 && position < count);
    const bool wide = word & kWideEnds;
    const qsizetype endBytes = wide ? 4 : 2;
    const auto endOf = [&](int i) -> qsizetype {
        const char *at = block + 4 + i * endBytes;
        return wide ? qsizetype(get<quint32>(at)) : qsizetype(get<quint16>(at));
    };
    qsizetype header = 4 + count * endBytes + count;
    header += header % 2;
    const Kind kind = Kind(quint8(block[4 + count * endBytes + position]));
    const qsizetype end = endOf(position);
    qsizetype start = position == 0 ? 0 : endOf(position - 1);
    const char *payload = block + header;
    switch (kind) {
    case Null:
        return {};
    case Text: {
        start += start % 2;
        return QString(reinterpret_cast<const QChar *>(payload + start), (end - start) / qsizetype(sizeof(QChar)));
    }
    case Integer:
        return get<qlonglong>(payload + start);
    case Float:
        return get<double>(payload + start);
    case Date:
        return QDate::fromJulianDay(get<qint64>(payload + start));
    case Flag:
        return bool(get<quint8>(payload + start));
    case Other:
        return m_others.at(get<quint32>(payload + start));
    }
    return {};
}

QVariantList PackedRecord::values() const
{
    QVariantList out;
    const int count = size();
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(at(i));
    return out;
}

} // namespace orvela
