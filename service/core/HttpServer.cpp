#include "HttpServer.h"

#include "SentFileBody.h"
#include "TextEncodings.h"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <linux/sockios.h>
#include <list>
#include <mutex>
#include <openssl/ssl.h>
#include <optional>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <zlib.h>

namespace orvela::service
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace
{

// Room for the other headers beside a request line at its limit.
constexpr std::size_t kOtherHeaderBytes = 8 * 1024;
// How much of a refused body is still read (and dropped) so the client gets to read the refusal.
constexpr std::size_t kMaxDrainBytes = 16 * 1024 * 1024;
constexpr int kDrainSeconds = 5;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// TLS 1.2 only with forward-secret AEAD suites (no static RSA key exchange, no CBC); TLS 1.3 suites
// are all of that kind.
void limitTls(SSL_CTX *context)
{
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(context, "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                     "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                     "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305");
}

bool isParseError(const beast::error_code &ec)
{
    return ec.category() == beast::http::make_error_code(http::error::bad_value).category();
}

} // namespace

std::string HttpRequest::header(std::string_view name) const
{
    for (const auto &[key, value] : headers)
        if (equalsIgnoringCase(key, name))
            return value;
    return {};
}

bool acceptsGzip(const HttpRequest &request)
{
    return request.header("Accept-Encoding").find("gzip") != std::string::npos;
}

QByteArray gzipFast(const QByteArray &bytes)
{
    z_stream zs{};
    // Level 1: most of the size saving of the default level at a fraction of its time.
    if (deflateInit2(&zs, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    constexpr qsizetype kChunk = 256 * 1024;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    while (result == Z_OK) {
        const qsizetype used = out.size();
        out.resize(used + kChunk);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + used);
        zs.avail_out = static_cast<uInt>(kChunk);
        result = deflate(&zs, Z_FINISH);
        out.resize(used + kChunk - qsizetype(zs.avail_out));
    }
    deflateEnd(&zs);
    if (result != Z_STREAM_END)
        return {};
    out.squeeze();
    return out;
}

namespace
{
class Connection;
}

struct HttpServer::Impl {
    HttpServerOptions options;
    Handler handler;
    // One event loop per thread, each with its share of the connections: a request is read,
    // handled and answered on one thread without waking another, and a connection needs no
    // strand. A connection waits at most for the requests already taken by its own thread.
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    std::size_t nextLoop = 0;
    asio::ssl::context ssl{asio::ssl::context::tls_server};
    // Accepting has a thread of its own: on a loop that also runs scripts, hundreds of clients
    // connecting at once were taken one per round of that loop's requests and waited seconds.
    asio::io_context acceptLoop{1};
    std::optional<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;
    std::mutex joinMutex;
    int port = 0;
    std::atomic<std::int64_t> unsentBytes{0};
    using Counter = std::shared_ptr<std::atomic<std::int64_t>>;
    std::mutex groupsMutex;
    std::unordered_map<std::string, Counter> unsentByGroup;
    // The counter of a group's unsent bytes, shared by its connections.
    Counter unsentOf(const std::string &group)
    {
        std::lock_guard lock(groupsMutex);
        Counter &counter = unsentByGroup[group];
        if (!counter)
            counter = std::make_shared<std::atomic<std::int64_t>>(0);
        Counter found = counter;
        if (unsentByGroup.size() > 4096) { // groups no connection uses any more
            for (auto it = unsentByGroup.begin(); it != unsentByGroup.end();)
                it = it->second.use_count() == 1 && *it->second == 0 ? unsentByGroup.erase(it) : std::next(it);
        }
        return found;
    }
    // The open connections, for the cap: at the cap a new client takes the place of the one that
    // has waited longest without sending a request, so clients that connect and send nothing
    // cannot keep everyone else out.
    std::mutex connectionsMutex;
    std::list<std::weak_ptr<Connection>> connections;
    // After the process ran out of descriptors, accepting waits a moment instead of failing again
    // at once in a loop.
    asio::steady_timer acceptPause{acceptLoop};

    Impl(HttpServerOptions o, Handler h) : options(std::move(o)), handler(std::move(h))
    {
        for (int i = 0; i < std::max(1, options.threads); ++i)
            loops.push_back(std::make_unique<asio::io_context>(1));
        acceptor.emplace(acceptLoop);
    }
    void accept();
    void acceptLater();
    void admitConnection(tcp::socket socket);
    HttpReply refusal(int status) const
    {
        HttpReply reply = options.refusal ? options.refusal(status) : HttpReply{};
        reply.status = status;
        return reply;
    }
};

namespace
{

// An answer started while its handler still writes it is sent in chunks of at most this many bytes.
constexpr std::int64_t kChunkBytes = 64 * 1024;
// Room for a chunk's size line and the line breaks around it, and the end of the answer.
constexpr std::size_t kChunkFramingBytes = 32;
constexpr char kLastChunk[] = "0\r\n\r\n";
// Kept free in the socket beside what the TLS records add to their bytes.
constexpr std::int64_t kSocketSlackBytes = 2048;

class Connection : public std::enable_shared_from_this<Connection>, public EarlyAnswer
{
public:
    Connection(tcp::socket socket, HttpServer::Impl &server) : m_stream(std::move(socket), server.ssl), m_server(server)
    {
    }

    ~Connection() override
    {
        if (m_early && m_early->ownsFile)
            ::close(m_early->fd);
    }

    // Since when the connection has waited for its client without a request under way; 0 while a
    // request is read past its header, handled or answered.
    std::int64_t idleSince() const { return m_idleSince.load(std::memory_order_relaxed); }

    // Makes room for a new client: closed on its own thread, and not chosen again meanwhile.
    void evict()
    {
        m_idleSince = 0;
        asio::post(m_stream.get_executor(), [self = shared_from_this()] { self->close(); });
    }

    void run()
    {
        asio::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->handshake(); });
    }

private:
    using Stream = beast::ssl_stream<beast::tcp_stream>;

    void markIdle() { m_idleSince = std::chrono::steady_clock::now().time_since_epoch().count(); }
    void markBusy() { m_idleSince = 0; }

    void expireAfterIdle()
    {
        beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(m_server.options.idleSeconds));
    }

    void handshake()
    {
        expireAfterIdle();
        m_stream.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](beast::error_code ec) {
            if (!ec)
                self->readRequest();
        });
    }

    void readRequest()
    {
        markIdle();
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_server.options.maxTargetBytes + kOtherHeaderBytes));
        // The body limit is decided per route once the header is known (onHeader). Not "none":
        // the parser compares an announced length with it, and any number is more than none.
        m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        expireAfterIdle();
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    // A failed read of a request: the answer the client still gets, or nothing when it is gone.
    void onReadError(beast::error_code ec)
    {
        if (ec == http::error::header_limit)
            return refuse(414);
        if (ec == http::error::body_limit)
            return refuse(413);
        if (isParseError(ec) && ec != http::error::end_of_stream && ec != http::error::partial_message)
            return refuse(400);
        close();
    }

    void onHeader(beast::error_code ec)
    {
        markBusy();
        if (ec)
            return onReadError(ec);
        auto &message = m_parser->get();
        if (message.target().size() > m_server.options.maxTargetBytes)
            return refuse(414);
        if (!framingIsPlain(message))
            return refuse(400);
        m_keepAlive = message.keep_alive();
        m_head = message.method() == http::verb::head;
        m_chunkedAllowed = message.version() >= 11;
        HttpRequest request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        const auto question = request.target.find('?');
        request.path =
            percentDecode(QByteArray::fromStdString(request.target.substr(0, question)), false).toStdString();
        if (question != std::string::npos)
            request.query = request.target.substr(question + 1);
        for (const auto &field : message)
            request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        beast::error_code ignored;
        // The peer of a connection does not change: asked of the kernel once, not per request.
        if (m_remoteAddress.empty())
            m_remoteAddress =
                beast::get_lowest_layer(m_stream).socket().remote_endpoint(ignored).address().to_string(ignored);
        request.remoteAddress = m_remoteAddress;

        Admission admission{m_server.options.maxBodyBytes, std::nullopt};
        if (m_server.options.admit) {
            try {
                admission = m_server.options.admit(request);
            } catch (const std::exception &) {
                admission.refusal = m_server.refusal(500);
            }
        }
        if (admission.refusal)
            return refuse(std::move(*admission.refusal));
        if (!m_groupUnsent || admission.group != m_group) {
            m_group = admission.group;
            m_groupUnsent = m_server.unsentOf(m_group);
        }
        request.note = std::move(admission.note);
        const auto announced = m_parser->content_length();
        if (announced && *announced > admission.maxBodyBytes)
            return refuse(413);
        m_parser->body_limit(admission.maxBodyBytes); // a chunked body is counted as it arrives
        m_request = std::move(request);
        if (m_parser->is_done())
            return onBody({});
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onBody(ec); });
    }

    // RFC 9112: a request whose body length is not told plainly by one Content-Length or by
    // "Transfer-Encoding: chunked" alone is answered 400, never guessed at (another server in
    // front could guess differently and take the body for a second request).
    static bool framingIsPlain(const http::request_parser<http::string_body>::value_type &message)
    {
        int encodings = 0;
        for (const auto &field : message) {
            if (field.name() != http::field::transfer_encoding)
                continue;
            ++encodings;
            std::string_view value(field.value().data(), field.value().size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            if (!equalsIgnoringCase(value, "chunked"))
                return false;
        }
        return encodings == 0 || (encodings == 1 && message.count(http::field::content_length) == 0);
    }

    void onBody(beast::error_code ec)
    {
        if (ec)
            return onReadError(ec);
        m_request->body = QByteArray::fromStdString(m_parser->get().body());
        m_parser.reset();
        runWhenMemoryAllows();
    }

    // Hundreds of clients asking for answers of megabytes and reading them slowly would otherwise
    // make the service hold all those answers at once.
    bool mustWait() const
    {
        const std::int64_t own = m_groupUnsent ? m_groupUnsent->load(std::memory_order_relaxed) : 0;
        if (own > m_server.options.maxUnsentBytesPerGroup)
            return true;
        return own > 0 && m_server.unsentBytes.load(std::memory_order_relaxed) > m_server.options.maxUnsentBytes;
    }

    void runWhenMemoryAllows()
    {
        if (mustWait()) {
            m_retry.expires_after(std::chrono::milliseconds(2));
            m_retry.async_wait([self = shared_from_this()](beast::error_code ec) {
                if (!ec)
                    self->runWhenMemoryAllows();
            });
            return;
        }
        HttpRequest request = std::move(*m_request);
        m_request.reset();
        work(request);
    }

    // The handler runs on the thread that read the request, and that thread writes the answer:
    // handing a request to another pool and the answer back costs two thread wake-ups, which on a
    // busy machine took longer than the database's own answer.
    void work(HttpRequest &request)
    {
        HttpReply reply;
        request.early = !m_head && m_chunkedAllowed ? this : nullptr;
        try {
            reply = m_server.handler(request);
        } catch (const std::exception &) {
            reply = m_server.refusal(500);
        }
        if (m_early) {
            if (m_early->headSent || m_early->failed)
                return finishEarly(std::move(reply));
            m_early.reset(); // nothing went out: the reply goes as any other
            m_piece.reset();
        }
        if (reply.compressible && !m_head && reply.fileDescriptor < 0 &&
            std::size_t(reply.body.size()) > m_server.options.compressAboveBytes && acceptsGzip(request)) {
            QByteArray packed = gzipFast(reply.body);
            if (!packed.isEmpty()) {
                reply.body = std::move(packed);
                reply.headers.emplace_back("Content-Encoding", "gzip");
            }
        }
        addVary(reply);
        write(std::move(reply));
    }

    static void addVary(HttpReply &reply)
    {
        if (reply.compressible)
            reply.headers.emplace_back("Vary", "Accept-Encoding");
    }

    // EarlyAnswer: while the handler runs on this thread, nothing else touches the stream, and
    // what is written now is only what the socket takes at once, so a client that reads slowly or
    // not at all never holds the thread (and the other connections on it).
    bool start(const HttpReply &head, int fd) override
    {
        if (m_early || fd < 0)
            return false;
        HttpReply withVary = head;
        addVary(withVary);
        http::response<http::empty_body> response;
        fill(response, withVary);
        response.chunked(true); // the length is known only once the last row is read
        std::ostringstream text;
        text << response.base();
        m_early.emplace();
        m_early->fd = fd;
        m_early->head = text.str();
        m_piece = std::make_unique<char[]>(std::size_t(kChunkBytes) + kChunkFramingBytes);
        return true;
    }

    std::int64_t grown(std::int64_t stored, std::string_view fresh) override
    {
        if (!m_early || m_early->failed)
            return 0;
        m_early->length = stored + std::int64_t(fresh.size());
        sendWhatFits(stored, fresh);
        return std::clamp<std::int64_t>(m_early->sent - stored, 0, std::int64_t(fresh.size()));
    }

    // How many more bytes the socket takes without a write having to wait: half of its send
    // buffer less what is queued in it, the other half covering the kernel's own bookkeeping.
    std::int64_t socketRoom()
    {
        const int fd = beast::get_lowest_layer(m_stream).socket().native_handle();
        int queued = 0;
        int buffer = 0;
        socklen_t size = sizeof buffer;
        if (::ioctl(fd, SIOCOUTQ, &queued) != 0 || ::getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, &size) != 0)
            return 0;
        return std::int64_t(buffer) / 2 - queued - kSocketSlackBytes;
    }

    bool writeNow(const char *data, std::size_t size)
    {
        beast::error_code ec;
        asio::write(m_stream, asio::buffer(data, size), ec);
        if (ec)
            m_early->failed = true;
        return !ec;
    }

    // Frames the next piece of the answer as a chunk in m_piece (with the last chunk after it when
    // it ends the answer), taken from fresh when given, else read from the file; its size, or 0
    // when the file cannot be read.
    std::size_t framePiece(std::int64_t bytes, bool last, const char *fresh = nullptr)
    {
        const int line = std::snprintf(m_piece.get(), kChunkFramingBytes, "%llx\r\n", (unsigned long long)bytes);
        char *data = m_piece.get() + line;
        std::int64_t read = 0;
        if (fresh) {
            std::memcpy(data, fresh, std::size_t(bytes));
            read = bytes;
        }
        while (read < bytes) {
            const ssize_t n = ::pread(m_early->fd, data + read, std::size_t(bytes - read), m_early->sent + read);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return 0;
            read += n;
        }
        std::size_t size = std::size_t(line + bytes);
        std::memcpy(m_piece.get() + size, "\r\n", 2);
        size += 2;
        if (last) {
            std::memcpy(m_piece.get() + size, kLastChunk, sizeof kLastChunk - 1);
            size += sizeof kLastChunk - 1;
        }
        return size;
    }

    void sendWhatFits(std::int64_t stored, std::string_view fresh)
    {
        Early &e = *m_early;
        std::int64_t room = socketRoom();
        if (!e.headSent) {
            if (room < std::int64_t(e.head.size()))
                return;
            if (!writeNow(e.head.data(), e.head.size()))
                return;
            e.headSent = true;
            room -= std::int64_t(e.head.size());
            e.head = std::string();
        }
        while (e.sent < e.length) {
            // A piece lies in the file or in fresh, never across both.
            const std::int64_t end = e.sent < stored ? stored : e.length;
            const std::int64_t bytes = std::min({kChunkBytes, end - e.sent, room - std::int64_t(kChunkFramingBytes)});
            if (bytes <= 0)
                return;
            const std::size_t size =
                framePiece(bytes, false, e.sent < stored ? nullptr : fresh.data() + (e.sent - stored));
            if (size == 0) {
                e.failed = true;
                return;
            }
            if (!writeNow(m_piece.get(), size))
                return;
            e.sent += bytes;
            room -= std::int64_t(size);
        }
    }

    // The handler has returned: the rest of a started answer goes out at the client's pace, or,
    // when the answer broke off (the database or the file failed, the client went away), the
    // connection is closed without the last chunk, so the client cannot take it for whole.
    void finishEarly(HttpReply reply)
    {
        const bool whole = !m_early->failed && reply.status == 200 && reply.fileDescriptor >= 0 &&
                           reply.fileDescriptor == m_early->fd && reply.fileLength >= m_early->sent;
        if (!whole) {
            if (reply.fileDescriptor >= 0)
                ::close(reply.fileDescriptor);
            m_early.reset();
            m_piece.reset();
            return close();
        }
        m_early->length = reply.fileLength;
        m_early->ownsFile = true;
        if (reply.fileMadeForAnswer)
            countUnsent(m_early->length - m_early->sent);
        expireAfterIdle();
        sendNextPiece();
    }

    void sendNextPiece()
    {
        Early &e = *m_early;
        const std::int64_t bytes = std::min(kChunkBytes, e.length - e.sent);
        const bool last = e.sent + bytes >= e.length;
        std::size_t size = 0;
        if (bytes == 0) {
            std::memcpy(m_piece.get(), kLastChunk, sizeof kLastChunk - 1);
            size = sizeof kLastChunk - 1;
        } else if ((size = framePiece(bytes, last)) == 0) {
            return endEarly(http::error::short_read);
        }
        asio::async_write(m_stream, asio::buffer(m_piece.get(), size),
                          [self = shared_from_this(), bytes, last](beast::error_code ec, std::size_t) {
                              if (ec || last)
                                  return self->endEarly(ec);
                              self->m_early->sent += bytes;
                              self->sendNextPiece();
                          });
    }

    void endEarly(beast::error_code ec)
    {
        if (m_early->ownsFile)
            ::close(m_early->fd);
        m_early.reset();
        m_piece.reset();
        answered(ec);
    }

    template <typename Body> void fill(http::response<Body> &response, const HttpReply &reply)
    {
        response.result(static_cast<unsigned>(reply.status));
        response.version(11);
        response.keep_alive(m_keepAlive);
        if (reply.status != 304)
            response.set(http::field::content_type, reply.contentType.toStdString());
        for (const auto &[name, value] : reply.headers)
            response.insert(name, value);
    }

    template <typename Message> void send(std::shared_ptr<Message> response)
    {
        http::async_write(
            m_stream, *response,
            [self = shared_from_this(), response](beast::error_code ec, std::size_t) { self->answered(ec); });
    }

    // An answer has gone out (or could not): its bytes no longer count as unsent, and the
    // connection waits for the next request, or ends.
    void answered(beast::error_code ec)
    {
        m_server.unsentBytes -= m_unsent;
        if (m_groupUnsent)
            *m_groupUnsent -= m_unsent;
        m_unsent = 0;
        m_body.clear();
        if (ec)
            return close();
        if (m_draining)
            return drain();
        if (m_keepAlive)
            readRequest();
        else
            shutdown();
    }

    void write(HttpReply reply)
    {
        expireAfterIdle();
        if (reply.fileDescriptor >= 0 && !m_head && reply.status == 200) {
            auto response = std::make_shared<http::response<SentFileBody>>();
            beast::file_posix file;
            file.native_handle(reply.fileDescriptor);
            beast::error_code ec;
            response->body().reset(std::move(file), ec);
            if (ec)
                return close();
            fill(*response, reply);
            response->content_length(static_cast<std::uint64_t>(reply.fileLength));
            if (reply.fileMadeForAnswer)
                countUnsent(reply.fileLength);
            return send(response);
        }
        if (reply.fileDescriptor >= 0)
            ::close(reply.fileDescriptor);
        const std::uint64_t length =
            reply.fileDescriptor >= 0 ? std::uint64_t(reply.fileLength) : std::uint64_t(reply.body.size());
        if (m_head || reply.status == 304) {
            auto response = std::make_shared<http::response<http::empty_body>>();
            fill(*response, reply);
            if (reply.status != 304)
                response->content_length(length);
            return send(response);
        }
        // The answer's own bytes go out as they are, without a copy into the message.
        m_body = std::move(reply.body);
        countUnsent(m_body.size());
        auto response = std::make_shared<http::response<http::buffer_body>>();
        fill(*response, reply);
        response->body().data = m_body.isEmpty() ? nullptr : m_body.data();
        response->body().size = std::size_t(m_body.size());
        response->body().more = false;
        response->content_length(length);
        send(response);
    }

    void countUnsent(std::int64_t bytes)
    {
        m_unsent = bytes;
        m_server.unsentBytes += bytes;
        if (m_groupUnsent)
            *m_groupUnsent += bytes;
    }

    void refuse(int status) { refuse(m_server.refusal(status)); }

    // The client may still be sending the body that was refused: it is read and dropped for a
    // while, so the client reads the answer instead of a reset of the connection.
    void refuse(HttpReply reply)
    {
        m_keepAlive = false;
        m_head = false;
        m_draining = true;
        m_parser.reset();
        m_request.reset();
        write(std::move(reply));
    }

    void drain()
    {
        // Our side is done: the end of the stream tells the client so while its body is dropped.
        beast::error_code ignored;
        beast::get_lowest_layer(m_stream).socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_drainBuffer.resize(16 * 1024);
        beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(kDrainSeconds));
        drainSome();
    }

    void drainSome()
    {
        m_stream.async_read_some(asio::buffer(m_drainBuffer),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                     self->m_drained += n;
                                     if (ec || self->m_drained > kMaxDrainBytes)
                                         return self->close();
                                     self->drainSome();
                                 });
    }

    void shutdown()
    {
        beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(5));
        m_stream.async_shutdown([self = shared_from_this()](beast::error_code) { self->close(); });
    }

    void close()
    {
        beast::error_code ignored;
        beast::get_lowest_layer(m_stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_stream).close();
    }

    Stream m_stream;
    HttpServer::Impl &m_server;
    asio::steady_timer m_retry{m_stream.get_executor()};
    std::optional<HttpRequest> m_request;
    std::string m_remoteAddress;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    QByteArray m_body;
    std::int64_t m_unsent = 0; // what the answer being sent counts toward the unsent limits
    std::string m_group;
    HttpServer::Impl::Counter m_groupUnsent;
    bool m_keepAlive = false;
    bool m_head = false;
    bool m_chunkedAllowed = false; // HTTP/1.1: an answer may be sent before its length is known
    bool m_draining = false;
    // An answer started before its handler returned.
    struct Early {
        int fd = -1; // the handler's file while it writes it; the connection's once returned
        bool ownsFile = false;
        std::string head; // the status line and headers, until they are sent
        bool headSent = false;
        bool failed = false;     // a write to the client or a read of the file failed
        std::int64_t sent = 0;   // the file's bytes sent in chunks
        std::int64_t length = 0; // the file's bytes that will not change
    };
    std::optional<Early> m_early;
    std::unique_ptr<char[]> m_piece; // one chunk on its way
    std::atomic<std::int64_t> m_idleSince{std::chrono::steady_clock::now().time_since_epoch().count()};
    std::vector<char> m_drainBuffer;
    std::size_t m_drained = 0;
};

} // namespace

void HttpServer::Impl::accept()
{
    asio::io_context &loop = *loops[nextLoop++ % loops.size()];
    acceptor->async_accept(loop, [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor->is_open())
            return;
        if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space || ec == asio::error::no_memory ||
            ec.value() == ENFILE)
            return acceptLater();
        if (!ec)
            admitConnection(std::move(socket));
        accept();
    });
}

void HttpServer::Impl::acceptLater()
{
    acceptPause.expires_after(std::chrono::milliseconds(100));
    acceptPause.async_wait([this](beast::error_code ec) {
        if (!ec && acceptor->is_open())
            accept();
    });
}

void HttpServer::Impl::admitConnection(tcp::socket socket)
{
    beast::error_code ignored;
    // Headers and body can leave in separate writes; without this the body waits for the
    // client's delayed acknowledgement on every kept-alive request.
    socket.set_option(tcp::no_delay(true), ignored);
    auto connection = std::make_shared<Connection>(std::move(socket), *this);
    if (options.maxConnections > 0) {
        // Connections that end are forgotten here, not in their destructor: one may end on
        // another thread while this holds the last reference to it.
        std::vector<std::shared_ptr<Connection>> open;
        std::lock_guard lock(connectionsMutex);
        if (connections.size() >= std::size_t(options.maxConnections))
            connections.remove_if([](const std::weak_ptr<Connection> &c) { return c.expired(); });
        if (connections.size() >= std::size_t(options.maxConnections)) {
            open.reserve(connections.size());
            Connection *longestIdle = nullptr;
            std::int64_t oldest = std::numeric_limits<std::int64_t>::max();
            for (const auto &weak : connections) {
                open.push_back(weak.lock());
                const std::int64_t since = open.back() ? open.back()->idleSince() : 0;
                if (since != 0 && since < oldest) {
                    oldest = since;
                    longestIdle = open.back().get();
                }
            }
            if (!longestIdle)
                return; // every connection has a request under way: this client is turned away
            longestIdle->evict();
        }
        connections.push_back(connection);
    }
    connection->run();
}

HttpServer::HttpServer(HttpServerOptions options, Handler handler)
    : m_impl(std::make_unique<Impl>(std::move(options), std::move(handler)))
{
}

HttpServer::~HttpServer()
{
    stop();
    wait();
}

bool HttpServer::bind(QString *error)
{
    Impl &s = *m_impl;
    beast::error_code ec;
    s.ssl.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::single_dh_use);
    s.ssl.use_certificate_chain_file(s.options.certificateFile.toStdString(), ec);
    if (!ec)
        s.ssl.use_private_key_file(s.options.privateKeyFile.toStdString(), asio::ssl::context::pem, ec);
    if (ec) {
        if (error)
            *error = QStringLiteral("cannot load the certificate %1 or its key %2")
                         .arg(s.options.certificateFile, s.options.privateKeyFile);
        return false;
    }
    limitTls(s.ssl.native_handle());
    const tcp::endpoint endpoint(asio::ip::make_address(s.options.address, ec), std::uint16_t(s.options.port));
    if (!ec)
        s.acceptor->open(endpoint.protocol(), ec);
    if (!ec)
        s.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        s.acceptor->bind(endpoint, ec);
    if (!ec)
        s.acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error)
            *error = QStringLiteral("cannot listen on %1:%2: %3")
                         .arg(QString::fromStdString(s.options.address))
                         .arg(s.options.port)
                         .arg(QString::fromStdString(ec.message()));
        return false;
    }
    s.port = s.acceptor->local_endpoint().port();
    return true;
}

int HttpServer::port() const
{
    return m_impl->port;
}

void HttpServer::start()
{
    Impl &s = *m_impl;
    s.accept();
    for (auto &loop : s.loops) {
        s.keepRunning.push_back(asio::make_work_guard(*loop));
        s.threads.emplace_back([&loop = *loop] { loop.run(); });
    }
    s.threads.emplace_back([&s] { s.acceptLoop.run(); });
}

void HttpServer::wait()
{
    Impl &s = *m_impl;
    std::lock_guard lock(s.joinMutex);
    for (std::thread &t : s.threads)
        if (t.joinable())
            t.join();
}

void HttpServer::stop()
{
    m_impl->acceptLoop.stop();
    for (auto &loop : m_impl->loops)
        loop->stop();
}

} // namespace orvela::service
