#pragma once

#include <QByteArray>
#include <QString>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvela::service
{

struct HttpReply;

// Lets a handler start its answer before it returns: a long answer written to a file as its rows
// are read goes out while the rest is still read. Used on the handler's own thread only.
class EarlyAnswer
{
public:
    virtual ~EarlyAnswer() = default;
    // Starts an answer with head's status and headers whose body is the open file fd as it grows,
    // its length not known yet. The handler then returns that same file as its reply (or the
    // answer ends unfinished, which the client sees as a failure). False when this request's
    // answer cannot start early; the handler's reply is then sent as usual.
    virtual bool start(const HttpReply &head, int fd) = 0;
    // The answer's first `stored` bytes are in the file (but for those already sent) and fresh
    // follows them, not stored yet: sends what the client has room for now, from the file and
    // then from fresh, never waiting on the client. Returns how many of fresh's bytes were sent.
    virtual std::int64_t grown(std::int64_t stored, std::string_view fresh) = 0;
};

// One request as the HTTP layer read it, body complete.
struct HttpRequest {
    std::string method; // "GET", "POST", "HEAD", ...
    std::string target; // as sent: path and query, still encoded
    std::string path;   // the path part, percent-decoded once
    std::string query;  // the part after "?", still encoded
    std::vector<std::pair<std::string, std::string>> headers;
    QByteArray body;
    std::string remoteAddress;
    // What the admission check learnt of the request (Admission::note), handed on to the handler
    // so it need not be worked out twice.
    std::any note;
    // Where the handler may start its answer early; null when the request cannot take that (HEAD,
    // HTTP/1.0).
    EarlyAnswer *early = nullptr;

    // The first header of that name (compared without regard to case); empty when absent.
    std::string header(std::string_view name) const;
};

// What goes back: status, headers, and either bytes or an open file sent as it is read.
struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=UTF-8";
    // A file opened by the handler (the server takes it over and closes it), sent with its exact
    // length, never compressed.
    int fileDescriptor = -1;
    qint64 fileLength = 0;
    // The file was made for this answer (a list too long to hold in memory): until it is sent it
    // takes its share of the limit on unsent answers like bytes held in memory, so clients that
    // read nothing cannot fill the temporary folder instead.
    bool fileMadeForAnswer = false;
    // Large bodies are gzipped for clients that accept it; files and small answers never are.
    bool compressible = false;
};

// What the service allows a request whose header has been read: how many body bytes it may send,
// or the answer it gets without its body being read at all.
struct Admission {
    std::size_t maxBodyBytes = 0;
    std::optional<HttpReply> refusal;
    // Whose share of the memory for unsent answers the request's answer takes (a church, or the
    // address of a client without a session); requests that name none share one group.
    std::string group;
    // Passed to the handler with the request (HttpRequest::note).
    std::any note;
};

struct HttpServerOptions {
    std::string address = "127.0.0.1";
    int port = 0; // 0: any free port
    QString certificateFile;
    QString privateKeyFile;
    // TLS, parsing, the handlers (database work) and writing; a connection holds a thread only
    // while its request is being read, handled or answered, never while it waits for the next.
    int threads = 4;
    std::size_t maxTargetBytes = 16 * 1024;
    // The body limit of requests that admit() does not decide.
    std::size_t maxBodyBytes = 16 * 1024;
    std::size_t compressAboveBytes = 64 * 1024;
    // Answers already made but not yet taken by their slow clients (in memory, or in files made for
    // them) may hold this much at most; a
    // request that arrives beyond it waits (without holding its thread) until some are sent. One
    // group (admit) holds at most its own share: the slow readers of one church make that church's
    // requests wait, not everyone's, and a group with nothing unsent is never held by the others.
    std::int64_t maxUnsentBytes = 48 * 1024 * 1024;
    std::int64_t maxUnsentBytesPerGroup = 16 * 1024 * 1024;
    int idleSeconds = 30; // a kept-alive connection with no request for that long is closed
    // Open connections at most (0: no cap); a client beyond it takes the place of the one that has
    // waited longest without sending a request.
    int maxConnections = 0;
    // The body of a refusal the layer makes itself (413, 414, 400), so clients read a text.
    std::function<HttpReply(int status)> refusal;
    // Asked once the header is read (the request has no body yet): bodies are read only up to
    // what the route allows, so nobody makes the service hold megabytes it would then refuse.
    std::function<Admission(const HttpRequest &head)> admit;
};

// HTTPS with keep-alive on a pool of threads, each waiting on its share of the connections at once:
// a complete request runs its handler on the thread that read it, so many open but idle
// connections hold no thread, and the ready requests of a thread's connections are taken in turn.
class HttpServer
{
public:
    using Handler = std::function<HttpReply(HttpRequest &)>;

    HttpServer(HttpServerOptions options, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Loads the certificate and binds; false with the reason when it cannot.
    bool bind(QString *error);
    int port() const;
    // Starts the threads and returns.
    void start();
    // Blocks until stop() is called from another thread or a signal handler.
    void wait();
    void stop();

    struct Impl; // the connections reach it

private:
    std::unique_ptr<Impl> m_impl;
};

// Whether the client takes a gzipped answer.
bool acceptsGzip(const HttpRequest &request);

// Gzip at a fast level; empty when the bytes could not be compressed.
QByteArray gzipFast(const QByteArray &bytes);

} // namespace orvela::service
