// Upload.php and unlinkimage.php: the member photo store's two writes. Names go through the photo
// name rules only; the church is always the session's.
#include "PhotoStore.h"
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

#include <cstdio>

namespace orvela::service
{

namespace
{

// The client library may put a folder in front of the file name.
QString withoutFolder(const QString &fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return fileName.mid(slash + 1);
}

const UploadedFile *singlePhotoPart(const ScriptContext &ctx)
{
    if (ctx.files.size() != 1 || ctx.files.front().field != QLatin1String("userfile"))
        return nullptr;
    return &ctx.files.front();
}

// The member must be of the church and within the user's district binding.
std::optional<Answer> requireReachableMember(const ScriptContext &ctx, quint32 number)
{
    const auto place = memberPlace(ctx, QString::number(number));
    if (!place)
        return notFound();
    return requireReach(ctx, place->kyogu, place->guyuk);
}

bool contentFitsName(const QByteArray &content, const PhotoName &name)
{
    const auto announced = familyOfContent(content);
    return announced && announced == familyOfExtension(name.extension) && decodesAsPicture(content, *announced);
}

Answer upload(ScriptContext &ctx)
{
    if (auto refused = requireAnyRight(ctx, {Right::PersonU, Right::PersonC}))
        return *refused;
    const UploadedFile *part = singlePhotoPart(ctx);
    if (!part)
        return badValue();
    const auto name = parsePhotoName(ctx.church(), withoutFolder(part->fileName), Extension::Required);
    if (!name)
        return badValue();
    if (auto refused = requireReachableMember(ctx, name->memberNumber))
        return *refused;
    if (part->content.size() > ctx.settings->maxPhotoBytes || !contentFitsName(part->content, *name))
        return badValue();
    QString error;
    const PhotoStore store(ctx.settings->photoRoot);
    if (!store.write(*name, part->content, &error)) {
        std::fprintf(stderr, "upload.php: cannot store %s: %s\n", qPrintable(name->fileName), qPrintable(error));
        return errorAnswer(QStringLiteral("DB"));
    }
    // A member has one photo: the one stored before under another extension goes.
    for (const PhotoName &other : photoNamesOf(name->church, name->memberNumber)) {
        if (other.fileName != name->fileName && !store.remove(other)) {
            std::fprintf(stderr, "upload.php: cannot delete the earlier %s\n", qPrintable(other.fileName));
            return errorAnswer(QStringLiteral("DB"));
        }
    }
    return textAnswer(QStringLiteral("OK"));
}

Answer unlinkImage(ScriptContext &ctx)
{
    if (auto refused = requireAnyRight(ctx, {Right::PersonD}))
        return *refused;
    const auto name = parsePhotoName(ctx.church(), ctx.params.value(QStringLiteral("imagefile")), Extension::Optional);
    if (!name)
        return badValue();
    // The member row is usually deleted first; while it still exists, the binding applies.
    if (const auto place = memberPlace(ctx, QString::number(name->memberNumber)))
        if (auto refused = requireReach(ctx, place->kyogu, place->guyuk))
            return *refused;
    if (!PhotoStore(ctx.settings->photoRoot).remove(*name)) {
        std::fprintf(stderr, "unlinkimage.php: cannot delete %s\n", qPrintable(name->fileName));
        return errorAnswer(QStringLiteral("DB"));
    }
    return textAnswer(QStringLiteral("OK"));
}

} // namespace

void addPhotoScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("upload.php"), Access::Session, &upload});
    registry.add({QStringLiteral("unlinkimage.php"), Access::Session, &unlinkImage});
}

} // namespace orvela::service
