// Request parsing and answer bytes, checked without a server.
#include "Params.h"
#include "RowDocument.h"
#include "TextEncodings.h"

#include <gtest/gtest.h>

using namespace orvela::service;

// Feeds raw query strings and form bodies to the parsers and compares the decoded values, then
// fills small RowDocuments and compares the XML they give. The parsers differ in two ways pinned
// down here: a plus stays a plus in a query but is a space in a form, and bytes that are not UTF-8
// are refused in a query but read as CP949 in a form that names no charset. The tests share no
// state.
TEST(QueryParsing, SplitsDecodesOnceAndKeepsPlus)
{
    Params p;
    ASSERT_EQ(parseQuery("churchcode=demo_7351&address=3500+W%2B6th%25&name=%EA%B9%80&flag", p), ParseError::None);
    EXPECT_EQ(p.value("CHURCHCODE"), "demo_7351");
    EXPECT_EQ(p.value("address"), "3500+W+6th%"); // one decode: %2B is a plus, a literal plus stays
    EXPECT_EQ(p.value("name"), "김");
    EXPECT_TRUE(p.has("flag"));
    EXPECT_EQ(p.value("flag"), "");
}

TEST(QueryParsing, FirstOccurrenceWinsSoSmuggledKeysCannotOverride)
{
    Params p;
    // A memo sent unescaped as "a&churchcode=other" splits the query; the real key came first.
    ASSERT_EQ(parseQuery("churchcode=demo_7351&etc=a&churchcode=other_0001", p), ParseError::None);
    EXPECT_EQ(p.value("churchcode"), "demo_7351");
    EXPECT_EQ(p.value("etc"), "a");
}

TEST(QueryParsing, PercentWithoutHexStaysAndControlsAreRemoved)
{
    Params p;
    // A percent sign without two hex digits after it stays as text. %00 and %07 decode to control
    // characters and are dropped, while the tab from %09 survives.
    ASSERT_EQ(parseQuery("a=100%&b=%zz&c=x%00y%07z%09", p), ParseError::None);
    EXPECT_EQ(p.value("a"), "100%");
    EXPECT_EQ(p.value("b"), "%zz");
    EXPECT_EQ(p.value("c"), "xyz\t");
}

TEST(QueryParsing, InvalidUtf8IsRefused)
{
    Params p;
    EXPECT_EQ(parseQuery("name=%B1%E8", p), ParseError::BadEncoding); // CP949 bytes in a GET
}

TEST(FormParsing, Cp949UnlessACharsetIsNamedAndPlusIsASpace)
{
    Params cp;
    // The line end after the last value must not become part of gbcode.
    ASSERT_EQ(parseForm("churchcode=demo_7351&personname=%B1%E8+%C3%B6&gbcode=0\r\n", "", cp), ParseError::None);
    EXPECT_EQ(cp.value("personname"), "김 철");
    EXPECT_EQ(cp.value("gbcode"), "0");
    Params utf;
    ASSERT_EQ(parseForm("personname=%EA%B9%80", "UTF-8", utf), ParseError::None);
    EXPECT_EQ(utf.value("personname"), "김");
}

TEST(RowDocumentAnswer, EmptyAnswerIsExact)
{
    RowDocument doc({"NAME"});
    EXPECT_EQ(doc.answer().body, QByteArray("<?xml version='1.0' encoding='euc-kr'?><result></result>"));
}

TEST(RowDocumentAnswer, EveryTagInOrderNumbersNeverEmptyTextEscaped)
{
    RowDocument doc({"NAME", "CCNT", "ETC"}, {"CCNT"});
    doc.addRow({"김<&>", "", "a'b\"c"});
    // Two values for three tags: the missing ETC still gets its empty element.
    doc.addRow({"이", "12"});
    EXPECT_EQ(doc.xml(), "<?xml version='1.0' encoding='euc-kr'?><result>"
                         "<row><NAME>김&lt;&amp;&gt;</NAME><CCNT>0</CCNT><ETC>a&apos;b&quot;c</ETC></row>"
                         "<row><NAME>이</NAME><CCNT>12</CCNT><ETC></ETC></row></result>");
}

TEST(RowDocumentAnswer, Cp949AnswerWritesUnmappableCharactersAsReferences)
{
    RowDocument doc({"NAME"});
    // U+1F600 is 128512, so the pair of UTF-16 units must give one reference, not two.
    doc.addRow({QString::fromUtf8("김😀")});
    const QByteArray body = doc.answer(true).body;
    EXPECT_TRUE(body.contains(QByteArray("\xB1\xE8")));
    EXPECT_TRUE(body.contains("&#128512;"));
    EXPECT_EQ(orvela::decodeCp949(QByteArray("\xB1\xE8")).value_or(""), "김");
}
