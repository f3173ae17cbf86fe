// orvela-least-https-front: the least any HTTPS front of MariaDB can cost, for the load benchmark to
// set beside the service. It does only what every such front must: TLS, HTTP with keep-alive, one
// statement prepared once per thread on MariaDB's C API, and the rows as an XML answer. No
// sessions, rights, limits, logs or checks of any kind: never a program to run for anyone.
//
// Started like the service (its settings file in $ORVELA_SERVICE_SETTINGS: [database], address,
// port, certificate, private key, threads), with one argument per statement: "key=SELECT ...".
// A request whose query holds that key runs the statement with the query's churchcode and the
// key's value, in that order; anything else is answered 404.
#include "RawStatement.h"
#include "ServiceSettings.h"
#include "TextEncodings.h"

#include <QCoreApplication>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct Statement {
    std::string key; // the query key whose value it takes
    std::string sql;
};

// A thread's own connection and statements, opened on its first request.
class ThreadDatabase
{
public:
    ThreadDatabase(const orvela::DatabaseSettings &settings, const std::vector<Statement> &statements)
        : m_connection(settings)
    {
        for (const Statement &s : statements)
            m_statements.emplace(s.key, std::make_unique<orvela::rawsql::RawStatement>(m_connection, s.sql));
    }
    orvela::rawsql::RawStatement *statementFor(const std::string &key)
    {
        const auto found = m_statements.find(key);
        return found == m_statements.end() ? nullptr : found->second.get();
    }

private:
    orvela::rawsql::RawConnection m_connection;
    std::map<std::string, std::unique_ptr<orvela::rawsql::RawStatement>> m_statements;
};

// The query's keys and their decoded values.
std::map<std::string, std::string> queryValues(std::string_view target)
{
    std::map<std::string, std::string> values;
    const auto question = target.find('?');
    if (question == std::string_view::npos)
        return values;
    for (const QByteArray &pair :
         QByteArray::fromRawData(target.data() + question + 1, qsizetype(target.size() - question - 1)).split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            values[pair.left(equals).toStdString()] = orvela::percentDecode(pair.mid(equals + 1), true).toStdString();
    }
    return values;
}

// On the bytes as the database sent them: no detour through text, as the least front makes none.
void appendEscaped(std::string &out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
}

struct Front {
    orvela::DatabaseSettings database;
    std::vector<Statement> statements;
    asio::ssl::context tls{asio::ssl::context::tls_server};
};

class Connection : public std::enable_shared_from_this<Connection>
{
public:
    Connection(tcp::socket socket, Front &front) : m_stream(std::move(socket), front.tls), m_front(front) {}

    void run()
    {
        m_stream.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](beast::error_code ec) {
            if (!ec)
                self->read();
        });
    }

private:
    void read()
    {
        m_request = {};
        http::async_read(m_stream, m_buffer, m_request, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (!ec)
                self->answer();
        });
    }

    void answer()
    {
        thread_local std::unique_ptr<ThreadDatabase> database;
        m_response = {};
        m_response.version(11);
        m_response.keep_alive(m_request.keep_alive());
        m_response.result(http::status::not_found);
        try {
            if (!database)
                database = std::make_unique<ThreadDatabase>(m_front.database, m_front.statements);
        } catch (const std::exception &) { // no database: every answer says so, as a failed read would
            m_response.result(http::status::service_unavailable);
            return send();
        }
        auto values = queryValues(std::string_view(m_request.target().data(), m_request.target().size()));
        for (const Statement &s : m_front.statements) {
            const auto value = values.find(s.key);
            if (value == values.end())
                continue;
            orvela::rawsql::RawStatement *statement = database->statementFor(s.key);
            const std::vector<std::string> &names = statement->columnNames();
            std::string &body = m_response.body();
            body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<result>";
            const long long rows = statement->run({values["churchcode"], value->second},
                                                  [&](const std::vector<std::optional<std::string_view>> &row) {
                                                      body += "<row>";
                                                      for (std::size_t c = 0; c < row.size(); ++c) {
                                                          body += '<';
                                                          body += names[c];
                                                          if (!row[c]) {
                                                              body += "/>";
                                                              continue;
                                                          }
                                                          body += '>';
                                                          appendEscaped(body, *row[c]);
                                                          body += "</";
                                                          body += names[c];
                                                          body += '>';
                                                      }
                                                      body += "</row>";
                                                  });
            body += "</result>";
            m_response.result(rows < 0 ? http::status::internal_server_error : http::status::ok);
            m_response.set(http::field::content_type, "text/xml; charset=UTF-8");
            break;
        }
        send();
    }

    void send()
    {
        m_response.prepare_payload();
        http::async_write(m_stream, m_response, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (!ec && self->m_response.keep_alive())
                self->read();
        });
    }

    beast::ssl_stream<beast::tcp_stream> m_stream;
    Front &m_front;
    beast::flat_buffer m_buffer;
    http::request<http::string_body> m_request;
    http::response<http::string_body> m_response;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Front front;
    orvela::service::ServiceSettings settings;
    try {
        settings = orvela::service::ServiceSettings::from(
            orvela::InstallationSettings::loadFrom(orvela::service::ServiceSettings::defaultPath()));
        front.database = settings.database;
        front.tls.use_certificate_chain_file(settings.certificateFile.toStdString());
        front.tls.use_private_key_file(settings.privateKeyFile.toStdString(), asio::ssl::context::pem);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "orvela-least-https-front: %s\n", error.what());
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto equals = argument.find('=');
        if (equals != std::string::npos)
            front.statements.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
    }
    // As the service: one event loop per thread, connections dealt to them in turn, a request
    // read, run and answered on the thread that holds its connection.
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    for (int i = 0; i < std::max(1, settings.threads); ++i) {
        loops.push_back(std::make_unique<asio::io_context>(1));
        keepRunning.push_back(asio::make_work_guard(*loops.back()));
    }
    asio::io_context acceptLoop(1);
    tcp::acceptor acceptor(acceptLoop, {asio::ip::make_address(settings.address.toStdString()),
                                        static_cast<unsigned short>(settings.port)});
    std::size_t next = 0;
    std::function<void()> accept = [&] {
        acceptor.async_accept(*loops[next++ % loops.size()], [&](beast::error_code ec, tcp::socket socket) {
            if (!ec) {
                socket.set_option(tcp::no_delay(true), ec);
                const auto executor = socket.get_executor(); // its own loop's
                auto connection = std::make_shared<Connection>(std::move(socket), front);
                asio::post(executor, [connection] { connection->run(); });
            }
            accept();
        });
    };
    accept();
    std::vector<std::thread> threads;
    for (auto &loop : loops)
        threads.emplace_back([&loop = *loop] { loop.run(); });
    acceptLoop.run();
}
