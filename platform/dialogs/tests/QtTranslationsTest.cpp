#include "QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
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
