/*
 * Keeps scripts under their exact names, with a lower-case index leading other spellings to those
 * names.
 */
#include "ScriptRegistry.h"

namespace orvela::service
{

void ScriptRegistry::add(Script script)
{
    // Copied before the script is moved from below.
    const QString name = script.name;
    m_lower.insert(name.toLower(), name);
    m_exact.insert(name, std::move(script));
}

// The pointer holds only until the next add, which may rehash m_exact.
const Script *ScriptRegistry::find(const QString &name) const
{
    auto it = m_exact.constFind(name);
    if (it != m_exact.constEnd())
        return &it.value();
    auto lower = m_lower.constFind(name.toLower());
    if (lower == m_lower.constEnd())
        return nullptr;
    return &m_exact.find(lower.value()).value();
}

QStringList ScriptRegistry::names() const
{
    return m_exact.keys();
}

} // namespace orvela::service
