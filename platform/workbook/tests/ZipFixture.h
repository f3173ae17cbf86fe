#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Writes a zip archive of the given entries, for hand-made workbooks the writer would never produce.
void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries);

// The parts every hand-made workbook needs, with the given sheet XML as its only sheet "S".
QList<QPair<QString, QByteArray>> minimalWorkbook(const QByteArray &sheetXml, const QByteArray &sharedStringsXml = {});

void writeFile(const QString &path, const QByteArray &bytes);
