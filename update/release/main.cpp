// orvela-release: the release process's tool for the update store.
//   orvela-release keygen SECRET_FILE
//       makes a release key pair, writes the secret half (base64, owner-only) and prints the
//       public half (base64) for the installations' [update] public_key.
//   orvela-release publish --product KZQ|QJV --from BUILD_FOLDER --store STORE_FOLDER
//                          --key SECRET_FILE [--version VERSION]
//       publishes every file of BUILD_FOLDER into the store with a signed list.
#include "ReleaseKey.h"
#include "ReleasePublisher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace
{

// Turns one command line into either a new key pair or one published release, and answers with
// exit status 0 and a line on standard output, or with 1 and a message on standard error. main
// hands keygen its raw arguments before any option parser exists, so a key file's name is not read
// as an option. The publish path checks its options first, then loads the secret key into the
// request, and calls publishRelease only once both have succeeded.
int fail(const QString &message)
{
    std::fprintf(stderr, "orvela-release: %s\n", qPrintable(message));
    return 1;
}

int keygen(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return fail(QStringLiteral("usage: orvela-release keygen SECRET_FILE"));
    if (QFileInfo::exists(arguments.first()))
        return fail(QStringLiteral("%1 exists; a release key is never overwritten").arg(arguments.first()));
    const orvela::update::ReleaseKeyPair pair = orvela::update::generateReleaseKeyPair();
    QString error;
    // The secret half is saved before the public half is printed, so a failed write shows no
    // public key whose secret is lost.
    if (!orvela::update::writeSecretKeyFile(arguments.first(), pair.secretKey, &error))
        return fail(error);
    std::printf("%s\n", pair.publicKey.toBase64().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name. value(0) below yields an empty string for a bare call, which then
    // falls through to the publish usage message.
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("keygen"))
        return keygen(arguments.mid(1));

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("publish"), QStringLiteral("publish a build folder"));
    const QCommandLineOption product(QStringLiteral("product"), QStringLiteral("KZQ or QJV"), QStringLiteral("code"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("build folder"), QStringLiteral("folder"));
    const QCommandLineOption store(QStringLiteral("store"), QStringLiteral("update store folder"),
                                   QStringLiteral("folder"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("secret key file"), QStringLiteral("file"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("release version"),
                                     QStringLiteral("version"), QStringLiteral("1.0.0"));
    parser.addOptions({product, from, store, key, version});
    // Ends the program itself on an unknown option or a missing value, so the checks below see
    // only options that parsed.
    parser.process(app);
    // The positional list must equal exactly one word: no command, another command or "publish
    // extra" all get the usage text. --version may be left out because it defaults to 1.0.0.
    if (parser.positionalArguments() != QStringList{QStringLiteral("publish")} || !parser.isSet(product) ||
        !parser.isSet(from) || !parser.isSet(store) || !parser.isSet(key))
        return fail(QStringLiteral("usage: orvela-release publish --product KZQ|QJV --from FOLDER --store FOLDER "
                                   "--key SECRET_FILE [--version VERSION]"));
    const QString code = parser.value(product);
    if (code != QLatin1String("KZQ") && code != QLatin1String("QJV"))
        return fail(QStringLiteral("the product is KZQ or QJV"));

    QString error;
    // The fields are filled by position, so their order must follow PublishRequest. A failed key
    // read is recognised below by an empty key and reported from error.
    orvela::update::PublishRequest request{code, parser.value(from), parser.value(store), parser.value(version),
                                           orvela::update::readSecretKeyFile(parser.value(key), &error)};
    if (request.secretKey.isEmpty())
        return fail(error);
    const orvela::update::PublishResult result = orvela::update::publishRelease(request);
    if (!result.ok)
        return fail(result.error);
    std::printf("published %lld files of %s into %s\n", static_cast<long long>(result.published.size()),
                qPrintable(code), qPrintable(request.storeFolder));
    return 0;
}
