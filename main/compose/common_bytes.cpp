#include "main/compose/common_bytes.h"

#include <cstring>

namespace {
// The texts run to megabytes: compared a block at a time, then byte by
// byte.
constexpr std::size_t kCommonBytesBlock = 256;
}  // namespace

std::size_t common_head(std::string_view a, std::string_view b, std::size_t limit) {
    std::size_t n = 0;
    while (n + kCommonBytesBlock <= limit && std::memcmp(a.data() + n, b.data() + n, kCommonBytesBlock) == 0)
        n += kCommonBytesBlock;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

std::size_t common_tail(std::string_view a, std::string_view b, std::size_t limit) {
    std::size_t n = 0;
    while (n + kCommonBytesBlock <= limit &&
           std::memcmp(a.data() + a.size() - n - kCommonBytesBlock, b.data() + b.size() - n - kCommonBytesBlock,
                       kCommonBytesBlock) == 0)
        n += kCommonBytesBlock;
    while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
    return n;
}
