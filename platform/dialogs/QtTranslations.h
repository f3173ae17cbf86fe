#pragma once

class QTranslator;

namespace orvela
{

// Installs Qt's own Korean translations (qtbase_ko from Qt's translations folder) in the running
// application, so the texts Qt writes itself (file dialogs, standard buttons, context menus of
// edit boxes) speak Korean like the rest of the programs. Call once after the QApplication is made.
// The translator belongs to the application; nullptr (with a warning) when the translations are not
// installed, and the programs then go on with Qt's English texts.
QTranslator *installQtKoreanTranslations();

// Makes Korean (South Korea) the default locale of the running program, whatever the session's own
// locale is (a plain C.UTF-8 session would otherwise give English month and day names): calendar
// pop-ups, date boxes, file dialogs and every date a program turns into text through QLocale read
// "12월", "월" and "2026. 12. 1.". Call at start-up before the first widget is made.
void useKoreanLocale();

} // namespace orvela
