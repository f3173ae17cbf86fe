// The messaging stand-in of the local stack: speaks the messaging REST shape on 127.0.0.1 so the
// message sender can be tried and tested without the outside service.
//   orvela-sms-standin <settings.ini>
// [standin] port=<port> (0 or missing: a free one); [accounts] <sid>=<token>, one line per account.
// Prints "SMS_URL=http://127.0.0.1:<port>" once it listens.
#include "IniFile.h"
#include "SmsStandin.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvela-sms-standin <settings.ini>\n");
        return 2;
    }
    orvela::IniFile settings(QString::fromLocal8Bit(argv[1]));
    try {
        settings.load();
    } catch (const orvela::IniError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // SIGTERM and SIGINT are blocked in every thread (the server's inherit the mask) and taken
    // here with sigwait, so the server is stopped and joined outside any signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    orvela::messaging::SmsStandin standin;
    for (const QString &sid : settings.keys("accounts"))
        standin.addAccount(sid, settings.value("accounts", sid));
    const int port = standin.start(settings.value("standin", "port", "0").toInt());
    if (port == 0) {
        std::fprintf(stderr, "orvela-sms-standin: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("SMS_URL=%s\n", qPrintable(standin.baseUrl()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    standin.stop();
    return 0;
}
