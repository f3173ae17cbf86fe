#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvela::service
{

// The flat folder the updater downloads from: the lists (Update.txt, UpdateQJV.txt), their
// signatures and the program files they name.
class UpdateStore
{
public:
    explicit UpdateStore(QString root) : m_root(std::move(root)) {}

    // The file a requested name stands for: the exact name first, else the one name of the folder
    // that differs only in letter case (the clients' forced update spells the lists "update.txt"
    // and "updateQJV.txt"). nullopt for a name that could leave the folder or names no regular file.
    std::optional<QString> resolve(const QString &requested) const;

    // A name that can only ever mean a file directly in the store folder.
    static bool isPlainName(const QString &name);
    static QByteArray contentTypeOf(const QString &name);

private:
    std::optional<QString> regularFile(const QString &name) const;

    QString m_root;
};

} // namespace orvela::service
