/*
 * Checks how the current dialogs and the current desktop opener are swapped and put back.
 * Instances are compared by address to prove that the earlier one returns, and recording doubles
 * show which instance received each call. Every double is declared before the guard that installs
 * it, so it outlives its time as the current instance.
 */
#include "DesktopOpener.h"
#include "QtDialogs.h"
#include "RecordingDialogs.h"

#include <gtest/gtest.h>

using namespace orvela;

TEST(CurrentDialogs, ScopedOverridesNestAndRestoreTheQtDialogs)
{
    // The harness installs a recording double for the whole test run; scopes restore whatever was current.
    Dialogs *const before = &dialogs();
    RecordingDialogs outer;
    {
        ScopedDialogs useOuter(outer);
        RecordingDialogs inner;
        {
            ScopedDialogs useInner(inner);
            dialogs().warning("안쪽");
        }
        // The inner guard has ended but the outer one has not, so this text must land in outer.
        dialogs().information("바깥쪽");
        EXPECT_EQ(inner.texts(), QStringList{"안쪽"});
    }
    EXPECT_EQ(outer.texts(), QStringList{"바깥쪽"});
    EXPECT_EQ(&dialogs(), before);
}

TEST(CurrentDialogs, SetDialogsInstallsForTheProcessUntilReset)
{
    RecordingDialogs recording;
    setDialogs(&recording);
    dialogs().error("오류");
    // Must come before recording goes out of scope, since setDialogs() keeps a bare pointer to it.
    setDialogs(nullptr);
    EXPECT_EQ(recording.texts(), QStringList{"오류"});
    // Only the type is checked; no dialog is opened.
    EXPECT_NE(dynamic_cast<QtDialogs *>(&dialogs()), nullptr);
}

TEST(DesktopOpener, RecordingOpenerSeesLocalFilesAsFileUrlsAndAnswersAsSet)
{
    DesktopOpener *const before = &desktopOpener();
    RecordingDesktopOpener recording;
    {
        ScopedDesktopOpener use(recording);
        EXPECT_TRUE(desktopOpener().openLocalFile("/tmp/출석 현황.xlsx"));
        recording.setResult(false);
        EXPECT_FALSE(desktopOpener().openUrl(QUrl("https://example.org/a?b=c")));
    }
    // An assertion that stops the test, because the indexing below needs both entries.
    ASSERT_EQ(recording.openedUrls().size(), 2);
    EXPECT_TRUE(recording.openedUrls()[0].isLocalFile());
    EXPECT_EQ(recording.openedUrls()[0].toLocalFile(), "/tmp/출석 현황.xlsx");
    EXPECT_EQ(recording.openedUrls()[1].toString(), "https://example.org/a?b=c");
    EXPECT_EQ(&desktopOpener(), before);
}
