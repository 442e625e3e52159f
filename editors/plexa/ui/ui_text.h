// The UTF-8 texts of Plexa's windows as Qt strings.
#pragma once

#include <QString>

inline QString qs(const char* text) {
    return QString::fromUtf8(text);
}
