#pragma once

#include <QString>

namespace orvela::common
{

// A LIKE pattern matching texts that begin with the given text taken literally: "%", "_" and "\"
// in it are escaped with "\" (the default LIKE escape of MariaDB).
QString likePrefixPattern(const QString &text);

} // namespace orvela::common
