#pragma once

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <gtest/gtest.h>

// Reads a calendar file back as this program writes it: a UTF-16 little-endian byte-order mark, then
// lines each ended by CR LF. Fails the test when the file is not so.
inline QStringList readIcsLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "no UTF-16 LE byte-order mark";
    EXPECT_EQ(bytes.size() % 2, 0);
    QStringDecoder decode(QStringDecoder::Utf16LE);
    QString text = decode(bytes.mid(2));
    EXPECT_FALSE(decode.hasError());
    EXPECT_TRUE(text.endsWith("\r\n"));
    text.chop(2);
    const QStringList lines = text.split("\r\n");
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains('\r') || line.contains('\n')) << "bare line break in: " << line.toStdString();
    return lines;
}

// The values of one property of every event, in file order.
inline QStringList icsValues(const QStringList &lines, const QString &property)
{
    QStringList values;
    for (const QString &line : lines)
        if (line.startsWith(property + ':'))
            values << line.mid(property.size() + 1);
    return values;
}
