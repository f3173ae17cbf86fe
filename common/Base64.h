#pragma once

#include <QByteArray>

namespace orvela
{

// Base64 text of RFC 4648: the standard alphabet, "=" padding, no line breaks.
QByteArray base64Encode(const QByteArray &bytes);

// Decodes Base64 text group by group. Carriage returns and line feeds between groups are skipped;
// a "=" as the third character of a group leaves one byte of it, as the fourth two. A character
// outside the alphabet or an unfinished last group makes the text invalid: the result is then
// empty and *ok (when given) false.
QByteArray base64Decode(const QByteArray &text, bool *ok = nullptr);

} // namespace orvela
