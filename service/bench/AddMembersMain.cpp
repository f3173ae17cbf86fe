// Loads N generated members into a church of a running stack, so the programs can be tried at the
// size of a large congregation: ./run.sh members N (or run this program with the stack's
// service-db.ini). Member numbers continue after the church's highest one.
#include "Database.h"
#include "InstallationSettings.h"
#include "MemberGenerator.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

namespace
{

int usage()
{
    std::fprintf(stderr, "usage: orvela-add-members COUNT [--church CODE] [--settings FILE] [--seed N]\n"
                         "  COUNT members are added to CODE (default demo_7351) of the database that FILE\n"
                         "  names (default $ORVELA_STACK_DIR/service-db.ini, the stack's service account).\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString church = QStringLiteral("demo_7351");
    QString settingsPath =
        qEnvironmentVariable("ORVELA_STACK_DIR", QStringLiteral(".stack")) + QStringLiteral("/service-db.ini");
    unsigned seed = 7351;
    int count = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--church") && hasValue)
            church = args[++i];
        else if (arg == QLatin1String("--settings") && hasValue)
            settingsPath = args[++i];
        else if (arg == QLatin1String("--seed") && hasValue)
            seed = args[++i].toUInt();
        else if (bool ok = false; count < 0 && (count = arg.toInt(&ok), ok) && count > 0)
            continue;
        else
            return usage();
    }
    if (count <= 0 || count > 1000000)
        return usage();
    try {
        const orvela::DatabaseSettings settings =
            orvela::DatabaseSettings::from(orvela::InstallationSettings::loadFrom(settingsPath));
        QSqlDatabase db = orvela::openDatabase(settings, QStringLiteral("add-members"));
        QSqlQuery highest(db);
        highest.prepare(QStringLiteral("SELECT COALESCE(MAX(CAST(PER_NUM AS UNSIGNED)), 0) FROM Person "
                                       "WHERE churchcode = ?"));
        highest.addBindValue(church);
        if (!highest.exec() || !highest.next()) {
            std::fprintf(stderr, "orvela-add-members: %s\n", qPrintable(highest.lastError().text()));
            return 1;
        }
        const int first = highest.value(0).toInt() + 1;
        // The same seed twice would give the same households again: vary it by where the numbers start.
        if (!orvela::service::bench::addMembers(db, church, count, first, seed + unsigned(first)))
            return 1;
        std::printf("added %d members to %s (numbers %d to %d)\n", count, qPrintable(church), first, first + count - 1);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "orvela-add-members: %s\n", error.what());
        return 1;
    }
    return 0;
}
