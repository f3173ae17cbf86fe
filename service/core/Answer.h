#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace orvela::service
{

class AnswerFile;

// What a script gives back: the HTTP status, the body bytes and their content type.
struct Answer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=UTF-8";
    // An answer too large to hold comes as a finished temporary file instead of body bytes.
    std::shared_ptr<AnswerFile> file;
};

// A short text answer of a write or a check: "OK", "OK 12", "NO".
Answer textAnswer(const QString &text, int status = 200);
// "ERROR {code}" with the status that goes with it: AUTH 401, DENIED and CHURCH_MISMATCH 403,
// BAD_ENCODING 400, DB 500, the business errors (NOT_FOUND, DUP, BAD_VALUE) 200.
Answer errorAnswer(const QString &code);

} // namespace orvela::service
