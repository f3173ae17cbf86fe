#pragma once

#include <QString>

namespace orvela::update
{

// The names one build of the update program works with; fixed by its product code.
struct UpdateProduct {
    QString code;       // "KZQ" or "QJV"
    QString targetFile; // the program it keeps up to date
    QString listFile;   // the store's and the installed list
    QString readmeFile;

    // "KZQ" selects the membership client; any other code the finance program.
    static UpdateProduct forCode(const QString &code);
    QString signatureFile() const { return listFile + QStringLiteral(".sig"); }
};

// The code the lookup script is asked for, the same for both products.
inline constexpr char kStoreLookupCode[] = "502";
// A file of the work folder whose name contains this survives the clean-up (the update program
// may have downloaded a copy of itself there).
inline constexpr char kKeptWorkFileName[] = "UpdateKZQus.Exe";

} // namespace orvela::update
