// Which local file and which address a member's photo gets.
#include "MemberPhotoFiles.h"

#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

TEST(MemberPhotoFilesTest, LocalFileIsTheMemberNumbersDigitsWithAPictureExtension)
{
    struct Case {
        const char *perNum;
        const char *stored;
        const char *expected;
    };
    // An upper-case "BMP" is lowered and kept, while a missing extension and "php" both become
    // "jpg". The path-like number "../../etc/7" is reduced to "7", and "abc" has no digits, so no
    // file name results.
    const std::vector<Case> cases = {
        {"12", "https://h/orvelacloudus/person/c/c_face12.jpg", "/photos/12.jpg"},
        {"12", "https://h/orvelacloudus/person/c/c_face12.BMP", "/photos/12.bmp"},
        {"12", "https://h/orvelacloudus/person/c/c_face12", "/photos/12.jpg"},
        {"12", "https://h/orvelacloudus/person/c/c_face12.php", "/photos/12.jpg"},
        {"../../etc/7", "https://h/orvelacloudus/person/c/x.png", "/photos/7.png"},
        {"abc", "https://h/orvelacloudus/person/c/x.png", ""},
    };
    // The null QString returned for a number without digits compares equal to the empty expected
    // text.
    for (const Case &c : cases)
        EXPECT_EQ(
            localMemberPhotoFile(QStringLiteral("/photos"), QString::fromUtf8(c.perNum), QString::fromUtf8(c.stored)),
            QString::fromUtf8(c.expected))
            << c.perNum << " " << c.stored;
}

TEST(MemberPhotoFilesTest, OnlyAddressesInThePhotoStoreAreDownloaded)
{
    const QUrl store(QStringLiteral("https://127.0.0.1:8443/orvelacloudus/person/"));
    struct Case {
        const char *stored;
        const char *expected;
    };
    // The second address gets ".jpg" added. The refused ones differ from the store in one part
    // each: another host, http in place of https, and a path outside "person/" whose query merely
    // ends in ".jpg".
    const std::vector<Case> cases = {
        {"https://127.0.0.1:8443/orvelacloudus/person/demo/demo_face3.jpg",
         "https://127.0.0.1:8443/orvelacloudus/person/demo/demo_face3.jpg"},
        {"https://127.0.0.1:8443/orvelacloudus/person/demo/demo_face3",
         "https://127.0.0.1:8443/orvelacloudus/person/demo/demo_face3.jpg"},
        {"https://elsewhere.example/person/demo_face3.jpg", ""},
        {"http://127.0.0.1:8443/orvelacloudus/person/demo/demo_face3.jpg", ""},
        {"https://127.0.0.1:8443/orvelacloudus/upload.php?x.jpg", ""},
    };
    // A refused address is an empty QUrl, whose text is empty as well.
    for (const Case &c : cases)
        EXPECT_EQ(memberPhotoDownloadAddress(QString::fromUtf8(c.stored), store).toString(),
                  QString::fromUtf8(c.expected))
            << c.stored;
}

TEST(MemberPhotoFilesTest, PlaceholderAddresses)
{
    // An empty text and "a.jpg", five characters long, fall under the six-character minimum. The
    // next two are long enough and are caught by the word itself, in either case.
    EXPECT_TRUE(isPlaceholderPhotoAddress(QString()));
    EXPECT_TRUE(isPlaceholderPhotoAddress(QStringLiteral("a.jpg")));
    EXPECT_TRUE(isPlaceholderPhotoAddress(QStringLiteral("https://h/orvelacloudus/person/NoImage.jpg")));
    EXPECT_TRUE(isPlaceholderPhotoAddress(QStringLiteral("https://h/orvelacloudus/person/noimage.jpg")));
    EXPECT_FALSE(isPlaceholderPhotoAddress(QStringLiteral("https://h/orvelacloudus/person/c/c_face1.jpg")));
}

} // namespace
} // namespace orvela::membership
