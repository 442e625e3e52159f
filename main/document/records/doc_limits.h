// The sizes a worksheet document may reach: the document buffer of the
// current print document, into which the builders write and every edit's
// result is stored.
#pragma once

#include <cstddef>

// The document never grows past this many bytes with its terminating zero.
constexpr std::size_t kDocumentCapacity = 8388608;
