#pragma once

#include "Database.h"

#include <QString>
#include <cstdint>

namespace orvela::membership
{

// A direct database command of the data module failed. errorCode E_FAIL means the connection had
// dropped and was made again; any other code, that the command itself failed. Screens that catch
// DatabaseError catch this too; what no screen catches, the main window's handler explains.
class EOleException : public orvela::DatabaseError
{
public:
    static constexpr std::uint32_t E_FAIL_CODE = 0x80004005u;
    static constexpr std::uint32_t COMMAND_FAILED_CODE = 0x80040E14u;

    EOleException(const QString &message, std::uint32_t errorCode) : DatabaseError(message), m_errorCode(errorCode) {}
    std::uint32_t errorCode() const { return m_errorCode; }

private:
    std::uint32_t m_errorCode;
};

} // namespace orvela::membership
