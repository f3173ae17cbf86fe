#include "QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using orvela::QtDialogs;

namespace
{

struct ShownBox {
    QString title;
    QString text;
    QStringList buttons;
};

// Once the box is up (the next turn of its own event loop), notes what it shows and clicks the
// button with the given text.
void clickWhenShown(const QString &buttonText, ShownBox &shown)
{
    QTimer::singleShot(0, [&shown, buttonText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.title = box->windowTitle();
        shown.text = box->text();
        QAbstractButton *target = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            shown.buttons.append(b->text());
            if (b->text() == buttonText)
                target = b;
        }
        if (target)
            target->click();
        else
            box->reject();
    });
}

} // namespace

TEST(QtDialogs, QuestionShowsKoreanYesNoAndReturnsTheClickedOne)
{
    const struct {
        QString click;
        bool expected;
    } cases[] = {{"예", true}, {"아니오", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.click.toStdString());
        QtDialogs d;
        ShownBox shown;
        clickWhenShown(c.click, shown);
        EXPECT_EQ(d.askYesNo("정말 삭제하시겠습니까?", "삭제 확인"), c.expected);
        EXPECT_EQ(shown.title, "삭제 확인");
        EXPECT_EQ(shown.text, "정말 삭제하시겠습니까?");
        shown.buttons.sort();
        EXPECT_EQ(shown.buttons, QStringList({"아니오", "예"}));
    }
}

TEST(QtDialogs, MessageShowsOkInKoreanAndTheKindsTitleWhenNoneIsGiven)
{
    QtDialogs d;
    ShownBox shown;
    clickWhenShown("확인", shown);
    d.warning("검색한 성도가 존재하지 않습니다.");
    EXPECT_EQ(shown.title, "경고");
    EXPECT_EQ(shown.text, "검색한 성도가 존재하지 않습니다.");
    EXPECT_EQ(shown.buttons, QStringList{"확인"});
}
