#pragma once

#include "InstallationSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The raw side of the benchmarks: a statement on MariaDB's C API, prepared once on a connection
// of its own and run again and again with new values, every value of every row read out as text.
// No driver layer, no conversions beyond what the connector does: what the programs are measured
// against.

namespace orvela::rawsql
{

class RawConnection
{
public:
    // Connects as the settings say (their socket when one is named, else TCP to host and port),
    // with utf8mb4. Throws std::runtime_error with the server's reason.
    explicit RawConnection(const DatabaseSettings &settings);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    // Runs a statement without a result (SET ...); false with error() on failure.
    bool execute(const std::string &sql);
    // Runs a statement as text and reads every row to the end, every value fetched; the number of
    // rows (0 for a statement without a result), or -1 with error() when it fails.
    long long query(const std::string &sql);
    // The bytes of every value read by the last query().
    unsigned long long bytesRead() const { return m_bytes; }
    std::string error() const;

private:
    friend class RawStatement;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    unsigned long long m_bytes = 0;
};

class RawStatement
{
public:
    // Prepares the statement once; throws std::runtime_error when the server refuses it.
    RawStatement(RawConnection &connection, const std::string &sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Runs it with these values for its placeholders (as text, in order) and reads every row to the
    // end, each value fetched whole; the number of rows, or -1 with error() when it fails.
    long long run(const std::vector<std::string> &values);
    // The same, each row's values handed to takeRow as they are fetched (a null as nullopt), valid
    // only during the call: for a program that answers with the rows themselves.
    using RowTaker = std::function<void(const std::vector<std::optional<std::string_view>> &)>;
    long long run(const std::vector<std::string> &values, const RowTaker &takeRow);
    // The bytes of every value read by the last run (so the reading cannot be skipped).
    unsigned long long bytesRead() const { return m_bytes; }
    int columnCount() const;
    const std::vector<std::string> &columnNames() const;
    std::string error() const;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    unsigned long long m_bytes = 0;
};

} // namespace orvela::rawsql
