/*
 * Sets up Korean for Qt's own texts and for locale formatting, as two independent steps.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orvela
{

QTranslator *installQtKoreanTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The translator is installed only if loading worked; either failure ends in the same branch,
    // which deletes it at once instead of leaving it to the application.
    if (!translator->load(QStringLiteral("qtbase_ko"), folder) || !QCoreApplication::installTranslator(translator)) {
        qWarning("Qt's Korean translations (qtbase_ko) were not found in %s", qPrintable(folder));
        delete translator;
        return nullptr;
    }
    return translator;
}

void useKoreanLocale()
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
}

} // namespace orvela
