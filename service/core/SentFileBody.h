#pragma once

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/file_posix.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>
#include <cstdint>
#include <memory>
#include <utility>

namespace orvela::service
{

// The body of an answer sent from a file (a whole church's answer, a photo, an update file), read
// in pieces of kPieceBytes. Beast's own file body reads 4 KB at a time, and each piece became a
// TLS record and a send of its own: a 50 MB answer took 13,000 of each.
struct SentFileBody {
    static constexpr std::size_t kPieceBytes = 64 * 1024;

    class value_type
    {
    public:
        // Takes the open file, read from where it stands to its end.
        void reset(boost::beast::file_posix &&file, boost::beast::error_code &ec)
        {
            m_file = std::move(file);
            const std::uint64_t size = m_file.size(ec);
            const std::uint64_t at = ec ? 0 : m_file.pos(ec);
            m_size = ec ? 0 : size - std::min(size, at);
        }
        std::uint64_t size() const { return m_size; }

    private:
        friend struct SentFileBody;
        boost::beast::file_posix m_file;
        std::uint64_t m_size = 0;
    };

    static std::uint64_t size(const value_type &body) { return body.size(); }

    class writer
    {
    public:
        using const_buffers_type = boost::asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(boost::beast::http::header<isRequest, Fields> &, value_type &body)
            : m_body(body), m_remaining(body.m_size)
        {
        }

        void init(boost::beast::error_code &ec)
        {
            ec = {};
            m_piece = std::make_unique<char[]>(kPieceBytes);
        }

        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code &ec)
        {
            const std::size_t wanted = std::size_t(std::min<std::uint64_t>(kPieceBytes, m_remaining));
            if (wanted == 0) {
                ec = {};
                return boost::none;
            }
            const std::size_t read = m_body.m_file.read(m_piece.get(), wanted, ec);
            if (ec)
                return boost::none;
            if (read == 0) { // the file is shorter than it was
                ec = boost::beast::http::error::short_read;
                return boost::none;
            }
            m_remaining -= read;
            return {{const_buffers_type(m_piece.get(), read), m_remaining > 0}};
        }

    private:
        value_type &m_body;
        std::uint64_t m_remaining;
        std::unique_ptr<char[]> m_piece;
    };
};

} // namespace orvela::service
