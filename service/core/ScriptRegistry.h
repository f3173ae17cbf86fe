#pragma once

#include "ScriptContext.h"

#include <QHash>

namespace orvela::service
{

// The scripts by name: matched exactly as spelled, then without regard to case (older clients
// spell a few names differently).
class ScriptRegistry
{
public:
    void add(Script script);
    const Script *find(const QString &name) const;
    QStringList names() const;

private:
    QHash<QString, Script> m_exact;
    QHash<QString, QString> m_lower;
};

// Every script family adds itself here; the server and the tests build one registry from it.
ScriptRegistry allScripts();

} // namespace orvela::service
