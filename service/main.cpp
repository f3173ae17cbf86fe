// orvela-service: the system's web service. Settings: $ORVELA_SERVICE_SETTINGS (an INI file with
// [database] for its own account and [service] for address, port, certificate and roots).
#include "PasswordHash.h"
#include "ScriptRegistry.h"
#include "ServiceServer.h"
#include "ServiceSettings.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace
{
orvela::service::ServiceServer *g_server = nullptr;
void onSignal(int)
{
    if (g_server)
        g_server->stop();
}
} // namespace

int main(int argc, char **argv)
{
    // Answers of several megabytes are built and dropped all the time. With glibc's sliding
    // threshold they soon come from the thread arenas, which keep the freed space; above a fixed
    // threshold they get mappings of their own, which go back to the system when freed. Not
    // lower: every unmapping costs a flush on every processor running the service.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // A file-size limit on the process must fail the one write that meets it (reported to its
    // client), not end the service.
    std::signal(SIGXFSZ, SIG_IGN);
    // systemd starts services with a soft limit of 1,024 descriptors; the hard limit is what the
    // administrator allows, and the connection cap is worked out from what is then in force.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    QCoreApplication app(argc, argv);
    try {
        const auto file = orvela::InstallationSettings::loadFrom(orvela::service::ServiceSettings::defaultPath());
        orvela::setPasswordHashCost(orvela::passwordHashCostFrom(file));
        orvela::service::ServiceServer server(orvela::service::ServiceSettings::from(file),
                                              orvela::service::allScripts());
        g_server = &server;
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
        std::fprintf(stderr, "orvela-service: serving on %s\n",
                     qPrintable(file.value(QStringLiteral("service"), QStringLiteral("public_base"))));
        QString error;
        if (!server.run(&error)) {
            std::fprintf(stderr, "orvela-service: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    } catch (const orvela::SettingsError &error) {
        std::fprintf(stderr, "orvela-service: %s\n", error.what());
        return 2;
    }
}
