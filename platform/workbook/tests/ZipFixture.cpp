/*
 * Builds the input files for the reader tests. A test passes its sheet XML to minimalWorkbook, may
 * change the list of parts it gets back, and hands that to writeZip, which packs the entries in
 * list order; writeFile covers input that is no archive. The writing functions return void because
 * the ASSERT macros need it: a failed step ends the function and marks the test as failed, but the
 * caller runs on.
 */
#include "ZipFixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, bytes] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the archive's central directory, without which readers can't find the
    // entries.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

QList<QPair<QString, QByteArray>> minimalWorkbook(const QByteArray &sheetXml, const QByteArray &sharedStringsXml)
{
    // There is no _rels/.rels here, so a reader has to find the workbook at its usual path.
    QList<QPair<QString, QByteArray>> parts{
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
                      xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
              <sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
              <Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"
                            Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    // Without shared strings the part is left out altogether, not added empty.
    if (!sharedStringsXml.isEmpty())
        parts.append({"xl/sharedStrings.xml", sharedStringsXml});
    return parts;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
