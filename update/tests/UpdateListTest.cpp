// Reading update lists the way the updater compares them: headers, the first field, the
// case-blind line comparison, the names it refuses and the ".Exe" rename.
#include "UpdateList.h"
#include "UpdateProduct.h"

#include <gtest/gtest.h>

using namespace orvela::update;

TEST(UpdateProductTest, CodeSelectsTheNames)
{
    const UpdateProduct kzq = UpdateProduct::forCode("KZQ");
    EXPECT_EQ(kzq.targetFile, "tamriskorbit");
    EXPECT_EQ(kzq.listFile, "Update.txt");
    EXPECT_EQ(kzq.signatureFile(), "Update.txt.sig");
    EXPECT_EQ(kzq.readmeFile, "readme_KZQ.txt");
    // The code is matched exactly: lower-case kzq and an empty code get the same names as QJV, so
    // they lead to a default and not to an error.
    for (const char *other : {"QJV", "kzq", ""}) {
        const UpdateProduct p = UpdateProduct::forCode(other);
        EXPECT_EQ(p.targetFile, "TamriskContri") << other;
        EXPECT_EQ(p.listFile, "UpdateQJV.txt") << other;
        EXPECT_EQ(p.readmeFile, "readme_QJV.txt") << other;
    }
}

TEST(UpdateListTest, FieldsFollowTheDelimitedTextRule)
{
    const struct {
        QString line;
        QStringList fields;
    } cases[] = {
        {"a.dll,1.0,abc,12", {"a.dll", "1.0", "abc", "12"}},
        {"my file.dll,1.0", {"my", "file.dll", "1.0"}},  // a blank ends the name
        {"\"my file.dll\",1.0", {"my file.dll", "1.0"}}, // quotes group
        {"  lead.dll , 2", {"lead.dll", "2"}},           // blanks around a comma are one separator
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"a,,b", {"a", "", "b"}},
        {"tab\tsep", {"tab", "sep"}},
    };
    // Fields keep their positions: a,,b yields an empty middle field, so b stays third. Inside
    // quotes, a doubled quote stands for a single one.
    for (const auto &c : cases)
        EXPECT_EQ(delimitedFields(c.line), c.fields) << c.line.toStdString();
}

TEST(UpdateListTest, LinesDropBlanksAndLineBreaksOfEitherKind)
{
    EXPECT_EQ(listLines("[KZQ 1]\r\na,1\r\n\r\n  \nb,2\n"), (QStringList{"[KZQ 1]", "a,1", "b,2"}));
    EXPECT_EQ(listLines("새파일.dll,1\n"), QStringList{"새파일.dll,1"});
}

TEST(UpdateListTest, NewEntriesAgainstTheInstalledList)
{
    // Whole lines are compared, not names: a.dll,2.0 is new because the installed list has
    // a.dll,1.0. The unquoted my file.dll,2 is cut at the blank, so its entry is named my.
    const QStringList store{"[KZQ 2.0]",    "a.dll,2.0",     "B.DLL,1.0", "c.dll,1.0",
                            "x[1].dll,1.0", "my file.dll,2", "a.dll,2.0"};
    const QStringList installed{"[KZQ 1.0]", "a.dll,1.0", "b.dll,1.0", "c.dll,1.0"};
    QStringList names;
    for (const ListEntry &e : newEntries(store, installed))
        names << e.name;
    // Case-only differences are unchanged; "[" anywhere is a header; duplicates are kept.
    EXPECT_EQ(names, (QStringList{"a.dll", "my", "a.dll"}));

    names.clear();
    for (const ListEntry &e : newEntries(store, std::nullopt))
        names << e.name;
    // Without an installed list no line counts as unchanged, so B.DLL and c.dll join the result,
    // B.DLL in the store's spelling. The two lines with a bracket are still left out.
    EXPECT_EQ(names, (QStringList{"a.dll", "B.DLL", "c.dll", "my", "a.dll"}));
    EXPECT_TRUE(newEntries(store, store).isEmpty());
}

TEST(UpdateListTest, ParsesNameShaAndSize)
{
    // Hash and size stand or fall together: x.dll,1.0,abc,7 has a usable size, yet gives an empty
    // hash and -1 because abc is no hash. The name is returned all the same. The 5000000000 row
    // needs a size wider than 32 bits.
    const QByteArray sha(64, 'a');
    const struct {
        QString line;
        QString name;
        QByteArray sha;
        qint64 size;
    } cases[] = {
        {formatListLine("tamriskorbit", "1.0.0", sha, 5000000000LL), "tamriskorbit", sha, 5000000000LL},
        {"x.dll,1.0," + QString(64, 'A') + ",7", "x.dll", sha.toLower().replace('a', 'a'), 7},
        {"x.dll,1.0,abc,7", "x.dll", {}, -1},                      // not a SHA-256
        {"x.dll,1.0," + QString(64, 'g') + ",7", "x.dll", {}, -1}, // not hex
        {"x.dll,1.0," + QString(sha) + ",-7", "x.dll", {}, -1},
        {"x.dll,1.0," + QString(sha) + ",seven", "x.dll", {}, -1},
        {"x.dll,1.0", "x.dll", {}, -1},
    };
    for (const auto &c : cases) {
        const ListEntry e = parseListLine(c.line);
        EXPECT_EQ(e.name, c.name) << c.line.toStdString();
        EXPECT_EQ(e.sha256, c.sha) << c.line.toStdString();
        EXPECT_EQ(e.size, c.size) << c.line.toStdString();
    }
}

TEST(UpdateListTest, OnlyPlainNamesAreSafe)
{
    // The rule is stricter than "one path component": x..y, a leading dot and Temp in either case
    // are refused too. The null character is added as a QChar because a plain string literal would
    // end at it.
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {"tamriskorbit", true}, {"lib.so.6", true}, {"readme_KZQ.txt", true},
        {"새파일.dll", true},   {"", false},        {"..", false},
        {"../evil", false},     {"a/b", false},     {"a\\b", false},
        {"/etc/passwd", false}, {"x..y", false},    {".hidden", false},
        {"Temp", false},        {"temp", false},    {QString("a") + QChar(0) + "b", false},
        {"line\nbreak", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSafeFileName(c.name), c.safe) << c.name.toStdString();
}

TEST(UpdateListTest, LowerCaseExeGetsTheCapitalisedExtension)
{
    // A lower-case .exe counts anywhere in the name, and then the last extension is replaced:
    // a.exe.bak contains .exe, so .bak gives way and a.exe.Exe results. TOOL.EXE has no lower-case
    // match and stays as it is.
    const struct {
        QString work;
        QString installed;
    } cases[] = {
        {"tool.exe", "tool.Exe"},   {"TOOL.EXE", "TOOL.EXE"},         {"tool.Exe", "tool.Exe"},
        {"a.exe.bak", "a.exe.Exe"}, {"tamriskorbit", "tamriskorbit"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(installedName(c.work), c.installed) << c.work.toStdString();
}
