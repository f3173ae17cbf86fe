#pragma once

#include <QByteArray>

namespace orvela::aria
{

constexpr int kBlockSize = 16;

// ARIA (RFC 5794) in electronic code book mode over whole 16-byte blocks, no padding: each block
// is enciphered by itself. The key is 16, 24 or 32 bytes (ARIA-128, -192, -256). Throws
// std::invalid_argument for another key length or data that is not whole blocks.
QByteArray encryptBlocks(const QByteArray &key, const QByteArray &blocks);
QByteArray decryptBlocks(const QByteArray &key, const QByteArray &blocks);

} // namespace orvela::aria
