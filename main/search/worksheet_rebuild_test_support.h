// Worksheet documents for the rebuild's tests and benchmark: problems of
// eight-digit ids, each a question frame followed by its sub-question
// frames.
#pragma once

#include <cstdint>
#include <string>

inline int32_t rebuild_test_number(int32_t i) {
    return 1000001 + i;
}
inline std::string rebuild_test_id(int32_t i) {
    return "0" + std::to_string(rebuild_test_number(i));
}
// One question frame of problem i; seq 0 starts the problem.
inline std::string rebuild_test_frame(int32_t i, int32_t seq, const std::string& extra = {}) {
    std::string f = "<frame id=\"" + rebuild_test_id(i) + "_" + std::to_string(seq) + "\" type=\"mondai\" mondai-id=\"" +
                    rebuild_test_id(i) + "\"";
    if (seq > 0) f += " seq=\"" + std::to_string(seq) + "\"";
    if (!extra.empty()) f += " " + extra;
    return f + "><p>問</p></frame>";
}
// n problems of `frames` frames each (the first the large problem).
inline std::string rebuild_test_document(int32_t n, int32_t frames) {
    std::string doc = "<fctext>";
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < frames; ++k) doc += rebuild_test_frame(i, k);
    return doc + "</fctext>";
}
