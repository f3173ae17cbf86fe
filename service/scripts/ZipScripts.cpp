// ZIP code lookup for member addresses: shared reference data, the same for every church.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

#include <QRegularExpression>

namespace orvela::service
{

namespace
{

constexpr int kMostPlaces = 500;
constexpr int kShortestPlacePrefix = 2;

const QString kZipColumns = QStringLiteral("SELECT zipcode, city, county, state, lon, lat FROM zipcode");

Answer places(const ScriptContext &ctx, const QString &where, const QVariant &value)
{
    RowDocument doc({QStringLiteral("zipcode"), QStringLiteral("city"), QStringLiteral("county"),
                     QStringLiteral("state"), QStringLiteral("lon"), QStringLiteral("lat")});
    if (!value.isNull()) {
        // Within a ZIP code the town comes before a military post office sharing it (96860 is
        // Honolulu first), so the lookup's first row is the town.
        QSqlQuery q = runQuery(
            ctx.db,
            kZipColumns + QStringLiteral(" WHERE ") + where +
                QStringLiteral(" ORDER BY zipcode, state IN ('AA', 'AE', 'AP'), city LIMIT %1").arg(kMostPlaces),
            {value});
        doc.addRows(q);
    }
    return doc.answer(ctx.answerCp949);
}

// Five digits name one ZIP code; one to four digits are the start of one; anything else finds
// nothing.
Answer byCode(ScriptContext &ctx)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString code = ctx.params.value(QStringLiteral("zipcode")).trimmed();
    if (!digits.match(code).hasMatch())
        return places(ctx, {}, {});
    if (code.size() == 5)
        return places(ctx, QStringLiteral("zipcode = ?"), code);
    return places(ctx, QStringLiteral("zipcode LIKE ?"), code + QLatin1Char('%'));
}

// Place names match from their start, without regard to case (the table's collation), once at
// least two characters were typed.
Answer byPlace(ScriptContext &ctx, const QString &key, const QString &column)
{
    const QString typed = ctx.params.value(key).trimmed();
    if (typed.size() < kShortestPlacePrefix)
        return places(ctx, {}, {});
    return places(ctx, column + QStringLiteral(" LIKE ? ESCAPE '\\\\'"), escapeLike(typed) + QLatin1Char('%'));
}

} // namespace

void addZipScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("SearchZipcodebyCode.php"), Access::Session, &byCode});
    registry.add({QStringLiteral("SearchZipcodebyCity.php"), Access::Session,
                  [](ScriptContext &ctx) { return byPlace(ctx, QStringLiteral("city"), QStringLiteral("city")); }});
    registry.add({QStringLiteral("SearchZipcodebyCounty.php"), Access::Session,
                  [](ScriptContext &ctx) { return byPlace(ctx, QStringLiteral("county"), QStringLiteral("county")); }});
}

} // namespace orvela::service
