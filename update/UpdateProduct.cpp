/*
 * Maps a product code to its file names; any code but "KZQ", even an empty one, gets the second
 * set.
 */
#include "UpdateProduct.h"

namespace orvela::update
{

UpdateProduct UpdateProduct::forCode(const QString &code)
{
    if (code == QLatin1String("KZQ"))
        return {code, QStringLiteral("tamriskorbit"), QStringLiteral("Update.txt"), QStringLiteral("readme_KZQ.txt")};
    return {code, QStringLiteral("TamriskContri"), QStringLiteral("UpdateQJV.txt"), QStringLiteral("readme_QJV.txt")};
}

} // namespace orvela::update
