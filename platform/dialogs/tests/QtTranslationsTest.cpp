#include "QtTranslations.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

TEST(QtTranslations, QtsOwnButtonsAndDialogTextsSpeakKorean)
{
    // Deleting the translator afterwards takes it out of the application again.
    const std::unique_ptr<QTranslator> translator(orvela::installQtKoreanTranslations());
    ASSERT_NE(translator, nullptr);

    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "취소");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), "저장");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "다음에서 찾기:");
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), "복사(&C)");
}

TEST(QtTranslations, AKoreanLocaleNamesMonthsAndDaysInKoreanUnderAPlainCSession)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c()); // what LANG=C.UTF-8 gives a program
    orvela::useKoreanLocale();
    // Widgets made afterwards take it: the calendar pop-up of a date box and the box itself.
    QDateEdit box(QDate(2026, 12, 1));
    box.setCalendarPopup(true);
    box.setDisplayFormat(QStringLiteral("MMMM d, ddd"));
    const QLocale used = box.calendarWidget()->locale();
    QLocale::setDefault(before);

    EXPECT_EQ(used.monthName(12), "12월");
    EXPECT_EQ(used.dayName(1, QLocale::ShortFormat), "월");
    EXPECT_EQ(box.text(), "12월 1, 화");
    EXPECT_FALSE(QLocale(QLocale::Korean).toString(QDate(2026, 12, 1), QLocale::ShortFormat).contains("Dec"));
}
