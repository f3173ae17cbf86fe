/*
 * Checks a dialogs double that logs each call and answers from a script queued beforehand. The
 * tests queue answers on the concrete object, make dialog calls, then read back the log and the
 * number of answers left. When a question finds no answer, it either throws or reports to a
 * handler and counts as declined.
 */
#include "RecordingDialogs.h"

#include <gtest/gtest.h>

using orvela::DialogCall;
using orvela::DialogCallKind;
using orvela::RecordingDialogs;
using orvela::UnscriptedDialog;

TEST(RecordingDialogs, RecordsEveryKindWithExactTextAndTitleInOrder)
{
    RecordingDialogs d;
    // The question takes the No and the save dialog takes the file name; the three messages use up
    // nothing.
    d.answerNo().answerFileName("/tmp/a.xlsx");
    orvela::Dialogs &screen = d;
    screen.warning("현재 로그인 UserID는 권한이 없습니다.");
    screen.information("정상적으로 삭제되었습니다.", "삭제");
    screen.error("데이터베이스 오류");
    screen.askYesNo("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", "확인");
    screen.saveFileName("엑셀 저장", "/home/user/출석현황.xlsx", "Excel (*.xlsx)");

    const QList<DialogCall> &calls = d.calls();
    // This must stop the test on a mismatch: the loop below runs to the size of calls, so a sixth
    // call would index past the end of expected.
    ASSERT_EQ(calls.size(), 5);
    const struct {
        DialogCallKind kind;
        QString text;
        QString title;
    } expected[] = {
        {DialogCallKind::Warning, "현재 로그인 UserID는 권한이 없습니다.", ""},
        {DialogCallKind::Information, "정상적으로 삭제되었습니다.", "삭제"},
        {DialogCallKind::Error, "데이터베이스 오류", ""},
        {DialogCallKind::Question, "해당 항목을 삭제합니다. 정말 삭제하시겠습니까?", "확인"},
        {DialogCallKind::SaveFile, "엑셀 저장", ""},
    };
    for (int i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_EQ(calls[i].title, expected[i].title);
        EXPECT_TRUE(calls[i].scripted);
    }
    // The proposed path is logged whole as the folder, file name included, while the dialog's
    // caption is logged as the text.
    EXPECT_EQ(calls[4].folder, "/home/user/출석현황.xlsx");
    EXPECT_EQ(calls[4].filter, "Excel (*.xlsx)");
    EXPECT_EQ(d.lastText(), "엑셀 저장");
}

TEST(RecordingDialogs, AnswersComeFromTheScriptInOrder)
{
    RecordingDialogs d;
    d.answerYes().answerNo().answerYes();
    d.answerFileName("/data/list.xlsx").answerFileName("");
    EXPECT_EQ(d.unusedAnswers(), 5);

    EXPECT_TRUE(d.askYesNo("첫째?"));
    EXPECT_FALSE(d.askYesNo("둘째?"));
    // The third queued yes is still waiting here, and a file dialog passes over it: yes/no answers
    // and file names each keep their own order. Open and save dialogs draw on the same file names.
    EXPECT_EQ(d.openFileName("열기", "/data", "*.xlsx"), "/data/list.xlsx");
    // An empty scripted name stands for the user cancelling.
    EXPECT_EQ(d.saveFileName("저장", "/data", "*.xlsx"), "");
    // Two questions and two file dialogs have used four of the five answers.
    EXPECT_EQ(d.unusedAnswers(), 1);
    EXPECT_TRUE(d.askYesNo("셋째?"));
    EXPECT_EQ(d.texts(), QStringList({"첫째?", "둘째?", "열기", "저장", "셋째?"}));
}

TEST(RecordingDialogs, UnscriptedQuestionThrowsWithTheQuestionAndIsRecorded)
{
    RecordingDialogs d;
    try {
        d.askYesNo("정말 삭제하시겠습니까?");
        FAIL() << "an unscripted question must not pass silently";
    } catch (const UnscriptedDialog &e) {
        EXPECT_NE(QString::fromStdString(e.what()).indexOf("정말 삭제하시겠습니까?"), -1) << e.what();
    }
    // The call is logged even though it threw, and is marked as unscripted.
    ASSERT_EQ(d.calls().size(), 1);
    EXPECT_FALSE(d.calls()[0].scripted);
    EXPECT_THROW(d.openFileName("열기", "/", "*"), UnscriptedDialog);
}

TEST(RecordingDialogs, UnscriptedHandlerReplacesTheThrowAndTheDialogDeclines)
{
    RecordingDialogs d;
    QStringList reported;
    d.onUnscripted([&](const QString &message) { reported.append(message); });
    // With a handler set, the call returns normally: false for a question, an empty name for a
    // file dialog.
    EXPECT_FALSE(d.askYesNo("계속하시겠습니까?"));
    EXPECT_EQ(d.saveFileName("저장", "/tmp", "*.pdf"), "");
    ASSERT_EQ(reported.size(), 2);
    EXPECT_NE(reported[0].indexOf("계속하시겠습니까?"), -1);
    EXPECT_NE(reported[1].indexOf("저장"), -1);
}

TEST(RecordingDialogs, ClearForgetsCallsAndScript)
{
    RecordingDialogs d;
    d.answerYes();
    d.warning("a");
    d.clear();
    EXPECT_TRUE(d.calls().isEmpty());
    EXPECT_EQ(d.unusedAnswers(), 0);
    // The yes queued before clear would have answered this question, so the throw shows that it is
    // gone.
    EXPECT_THROW(d.askYesNo("b"), UnscriptedDialog);
}
