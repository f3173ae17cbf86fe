#pragma once

#include "Answer.h"
#include "Params.h"
#include "ServiceSettings.h"
#include "Session.h"
#include "Throttle.h"

#include <QSqlDatabase>
#include <functional>
#include <optional>
#include <vector>

namespace orvela::service
{

// One file part of a multipart post.
struct UploadedFile {
    QString field;
    QString fileName;
    QByteArray content;
};

// What a script sees of its request and of the service.
struct ScriptContext {
    QSqlDatabase db;
    Params params;
    bool isPost = false;
    bool answerCp949 = false; // a form post that named no charset gets CP949 back
    bool acceptsGzip = false; // the client takes a gzipped answer
    std::optional<Session> session;
    QString token;
    QString clientAddress;
    std::vector<UploadedFile> files;
    const ServiceSettings *settings = nullptr;
    Throttle *throttle = nullptr;
    const SessionStore *sessions = nullptr;

    // The church of the request: always the session's.
    QString church() const { return session ? session->churchcode : QString(); }
};

enum class Access {
    Public,  // no session (login, sign-up checks, update lookup)
    Session, // any valid session; the script checks rights itself where it needs them
};

using ScriptHandler = std::function<Answer(ScriptContext &)>;

struct Script {
    QString name;
    Access access = Access::Session;
    ScriptHandler run;
};

} // namespace orvela::service
