// Loading the service's row documents and turning their rows into dataset records.
#include "RowDocument.h"
#include "ClientDataset.h"
#include "RowDocumentError.h"
#include "RowReader.h"

#include <gtest/gtest.h>

using namespace orvela;
using namespace orvela::common;

namespace
{

// Names euc-kr on purpose, although the text handed to the parser is already a decoded QString.
const QString declaration = QStringLiteral("<?xml version='1.0' encoding='euc-kr'?>");

QString document(const QString &rows)
{
    return declaration + QStringLiteral("<result>") + rows + QStringLiteral("</result>");
}

void defineTextFields(ClientDataset &cds, const QStringList &names)
{
    QList<DatasetField> fields;
    for (const QString &name : names)
        fields.append(textField(name, 25));
    cds.setFields(fields);
}

// Loads an answer that must fail and returns the kind of error. If it loads after all, the failure
// is recorded and MissingTag is returned only to satisfy the signature; no caller expects that
// kind, so its comparison fails too.
RowDocumentError::Kind loadError(const QString &answer)
{
    RowDocument doc;
    try {
        doc.load(answer);
    } catch (const RowDocumentError &error) {
        EXPECT_EQ(doc.text(), answer) << "the document keeps the answer";
        return error.kind();
    }
    ADD_FAILURE() << "loaded: " << answer.toStdString();
    return RowDocumentError::Kind::MissingTag;
}

// An empty answer has its own kind, apart from text that is not XML. The last answer never closes
// its result element: a document cut off in transit is refused whole, even though its one row is
// complete.
TEST(RowDocumentTest, AnswersThatAreNoRowDocumentFailWithTheParsersError)
{
    EXPECT_EQ(loadError(""), RowDocumentError::Kind::NoDocumentElement);
    EXPECT_EQ(loadError("ERROR NOT_FOUND"), RowDocumentError::Kind::NotXml);
    EXPECT_EQ(loadError("<!DOCTYPE html><html><head><meta charset=utf-8><title>404</title></head></html>"),
              RowDocumentError::Kind::NotXml);
    EXPECT_EQ(loadError(declaration + "<result><row><NAME>x</NAME></row>"), RowDocumentError::Kind::NotXml);
}

TEST(RowDocumentTest, KoreanTextIsReadAsUtf8WhateverTheDeclarationSays)
{
    RowDocument doc;
    // The second record is an "item", not a "row", and still counts: rowCount() is 2. Both
    // spellings of an empty element give an empty string, not the error of a missing tag.
    doc.load(document("<row><NAME>김선영 &amp; 최은혁</NAME><EMPTY/></row><item><NAME></NAME></item>"));
    ASSERT_EQ(doc.rowCount(), 2);
    EXPECT_EQ(doc.required(0, "NAME"), "김선영 & 최은혁");
    EXPECT_EQ(doc.required(0, "EMPTY"), "");
    EXPECT_EQ(doc.required(1, "NAME"), "");
    EXPECT_THROW(doc.required(0, "name"), RowDocumentError) << "tags are case-sensitive";
}

// A root element without children is a valid answer with 0 rows, whereas an entirely empty answer
// is an error.
TEST(RowDocumentTest, TheEmptyAnswerHasNoRows)
{
    RowDocument doc;
    doc.load(document(""));
    EXPECT_EQ(doc.rowCount(), 0);
}

TEST(RowReaderTest, TagsInAnotherOrderFillTheSameFields)
{
    RowDocument doc;
    // The second row has its tags in the order c, b, a with an unknown one between them. The
    // values must still land in fields 0, 1 and 2 as "2", "y", "8", and the unknown tag is passed
    // over.
    doc.load(document("<row><a>1</a><b>x</b><c>7</c></row><row><c>8</c><extra>?</extra><b>y</b><a>2</a></row>"));
    ClientDataset cds;
    defineTextFields(cds, {"f0", "f1", "f2"});
    // The flag beside a tag asks for a numeric value; the result is the number of records added.
    EXPECT_EQ(fillByPosition(doc, cds, {{"a", false}, {"b", false}, {"c", true}}), 2);
    cds.last();
    EXPECT_EQ(cds.text(0), "2");
    EXPECT_EQ(cds.text(1), "y");
    EXPECT_EQ(cds.text(2), "8");
}

struct BrokenRowCase {
    const char *name;
    const char *secondRow;
    RowDocumentError::Kind kind;
};

class BrokenRowTest : public ::testing::TestWithParam<BrokenRowCase>
{
};

// The bad row stands between two good ones. A count of 1 proves two things: the bad row leaves no
// half-filled record behind, and the good row after it is not read.
TEST_P(BrokenRowTest, EndsTheReadAndKeepsTheRecordsBefore)
{
    RowDocument doc;
    doc.load(document(QStringLiteral("<row><a>x</a><n>1</n></row>") + QString::fromUtf8(GetParam().secondRow) +
                      QStringLiteral("<row><a>z</a><n>3</n></row>")));
    ClientDataset cds;
    defineTextFields(cds, {"a", "n"});
    try {
        fillByPosition(doc, cds, {{"a", false}, {"n", true}});
        FAIL() << "the read went through";
    } catch (const RowDocumentError &error) {
        EXPECT_EQ(error.kind(), GetParam().kind);
    }
    // The dataset must be back in Browse, not stuck in the middle of adding the record that
    // failed.
    EXPECT_EQ(cds.state(), DatasetState::Browse);
    ASSERT_EQ(cds.recordCount(), 1);
    cds.first();
    EXPECT_EQ(cds.text("a"), "x");
}

// The lambda makes each case's name part of the test name, so the names must be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRowTest,
    ::testing::Values(BrokenRowCase{"MissingTag", "<row><a>y</a></row>", RowDocumentError::Kind::MissingTag},
                      BrokenRowCase{"Letters", "<row><a>y</a><n>x1</n></row>", RowDocumentError::Kind::NotANumber},
                      BrokenRowCase{"Empty", "<row><a>y</a><n></n></row>", RowDocumentError::Kind::NotANumber}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RowReaderTest, OptionalTagsEndTheRowWithoutError)
{
    RowDocument doc;
    doc.load(document("<row><NAME>a</NAME><RECID>5</RECID></row><row><NAME>b</NAME></row>"));
    ClientDataset cds;
    defineTextFields(cds, {"NAME", "RecID", "major"});
    NamedRead read;
    read.tags = {"NAME", "RECID", "MAJOR"};
    // Tags from index 1 on may be missing, so NAME stays required. The second row has neither
    // RECID nor MAJOR, yet it still becomes a record, with those fields empty.
    read.optionalFrom = 1;
    EXPECT_EQ(fillByName(doc, cds, read), 2);
    cds.first();
    EXPECT_EQ(cds.text("RecID"), "5");
    cds.next();
    EXPECT_EQ(cds.text("NAME"), "b");
    EXPECT_EQ(cds.text("RecID"), "");
}

} // namespace
