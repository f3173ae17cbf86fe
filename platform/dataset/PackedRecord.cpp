/*
 * Packs a list of values into one byte block and reads them back one by one. The constructor
 * measures, allocates and writes the block; at() repeats the same header arithmetic to find a
 * value, so the layout rules in both must change together. A value begins where the one before it
 * ends, so at() needs two end offsets and one kind byte and walks nothing. A value without a
 * packed form goes to a side list, and the block holds its index there.
 */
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

// The top bit of the header word. The count uses the 31 bits below it, so readers mask this bit
// off before using the count.
constexpr quint32 kWideEnds = 0x80000000u;

// Matches exact types only: an int variant is not widened to Integer but becomes Other, so it
// comes back as an int. An empty text is Text with no bytes, which keeps it distinct from Null.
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

// Copies the bytes instead of casting the pointer, because numbers are not aligned in the payload:
// an Integer after a Flag starts at offset 1.
template <typename T> T get(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

PackedRecord::PackedRecord(const QVariantList &values)
{
    // Two passes over the values: the first sizes the block, the second writes it in place, so a
    // record costs exactly one allocation (a large church's read makes tens of thousands).
    const int count = int(values.size());
    qsizetype payloadSize = 0;
    for (const QVariant &value : values) {
        switch (kindOf(value)) {
        case Null:
            break;
        case Text:
            // Texts start at an even place, so their characters can be read where they lie.
            payloadSize += payloadSize % 2;
            payloadSize += static_cast<const QString *>(value.constData())->size() * qsizetype(sizeof(QChar));
            break;
        case Integer:
        case Float:
        case Date:
            payloadSize += 8;
            break;
        case Flag:
            payloadSize += 1;
            break;
        case Other:
            payloadSize += 4;
            break;
        }
    }
    // The last end offset equals payloadSize, so this one test covers every offset: 65535 still
    // fits two bytes, while 65536 makes all the ends four bytes wide.
    const bool wide = payloadSize > std::numeric_limits<quint16>::max();
    const qsizetype endBytes = wide ? 4 : 2;
    // The header is padded to an even length so the payload's texts stay at even places.
    qsizetype header = 4 + count * endBytes + count;
    // Three values with two-byte ends take 4 + 6 + 3 = 13 bytes, rounded up to 14.
    header += header % 2;
    // The bytes start out undefined, so the padding bytes are written as zeros further down too.
    m_block = QByteArray(header + payloadSize, Qt::Uninitialized);
    char *block = m_block.data();
    const quint32 word = quint32(count) | (wide ? kWideEnds : 0u);
    std::memcpy(block, &word, sizeof word);
    char *ends = block + 4;
    char *kinds = ends + count * endBytes;
    if (header > 4 + count * endBytes + count)
        block[header - 1] = '\0';
    char *payload = block + header;
    qsizetype at = 0;
    const auto write = [&](const auto &value) {
        std::memcpy(payload + at, &value, sizeof value);
        at += qsizetype(sizeof value);
    };
    for (int i = 0; i < count; ++i) {
        const QVariant &value = values[i];
        const Kind kind = kindOf(value);
        kinds[i] = char(kind);
        switch (kind) {
        case Null:
            break;
        case Text: {
            // A Flag followed by "ab" puts the flag at 0, a zero at 1 and the text at 2 to 5, with
            // ends 1 and 6. The pad is not recorded anywhere; at() finds the text by rounding the
            // start 1 up to 2.
            const QString &text = *static_cast<const QString *>(value.constData());
            if (at % 2)
                payload[at++] = '\0';
            const qsizetype bytes = text.size() * qsizetype(sizeof(QChar));
            if (bytes > 0)
                std::memcpy(payload + at, text.constData(), size_t(bytes));
            at += bytes;
            break;
        }
        case Integer:
            write(qint64(value.toLongLong()));
            break;
        case Float:
            write(value.toDouble());
            break;
        case Date:
            write(qint64(value.toDate().toJulianDay()));
            break;
        case Flag:
            write(quint8(value.toBool()));
            break;
        case Other:
            // The size before the append is the index the value is about to get.
            write(quint32(m_others.size()));
            m_others.append(value);
            break;
        }
        if (wide) {
            const quint32 end = quint32(at);
            std::memcpy(ends + i * 4, &end, 4);
        } else {
            const quint16 end = quint16(at);
            std::memcpy(ends + i * 2, &end, 2);
        }
    }
    // Both passes must count the same sizes and pads, because the second writes into a block of
    // exactly the size the first worked out.
    Q_ASSERT(at == payloadSize);
}

// A default-constructed record has no block at all, while one built from an empty list has a
// four-byte header with count 0. Both give 0.
int PackedRecord::size() const
{
    return m_block.isEmpty() ? 0 : int(get<quint32>(m_block.constData()) & ~kWideEnds);
}

// The position must lie in 0 to size() - 1, so a record of size 0 has no position to ask for.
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
        // The cast relies on the even start. The characters are copied, so the text stays valid
        // after the record is gone.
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
