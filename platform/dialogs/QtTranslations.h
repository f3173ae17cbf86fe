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

} // namespace orvela
