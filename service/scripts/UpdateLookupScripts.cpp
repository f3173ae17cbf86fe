// Getupdateserver.php: the update program asks, before anybody signs in, where the update store
// is. Only that one shared row is served; the script is no general reader of the code list.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service
{

namespace
{

Answer updateServer(ScriptContext &ctx)
{
    if (ctx.params.value(QStringLiteral("churchcode")) != QLatin1String("common") ||
        ctx.params.value(QStringLiteral("codeid")) != QLatin1String("502"))
        return textAnswer(QString());
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT CodeSValue FROM CodeList WHERE churchcode = 'common' AND CodeID = 502"
                                          " ORDER BY REC_ID LIMIT 1"),
                           {});
    return textAnswer(q.next() ? q.value(0).toString().trimmed() : QString());
}

} // namespace

void addUpdateLookupScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("getupdateserver.php"), Access::Public, updateServer});
}

} // namespace orvela::service
