/*
 * Checks that good text leaves msg empty and that each kind of fault gives none together with its
 * own message.
 */
#include "platform/text/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8ToUcs2Strict, ConvertsAndNamesTheFault) {
    std::string msg;
    EXPECT_EQ(utf8_to_ucs2_strict("a\xE3\x81\x82", msg), u"a\u3042");
    EXPECT_TRUE(msg.empty());
    EXPECT_FALSE(utf8_to_ucs2_strict("a\xF0\x9F\x98\x80", msg));
    EXPECT_EQ(msg, "This document contains some UCS-4 characters. Can't process.");
    for (const char* broken : {"\x80", "a\xBF", "\xFE", "\xFF"}) {
        // Emptied each round, so the previous round's message cannot satisfy the check.
        msg.clear();
        EXPECT_FALSE(utf8_to_ucs2_strict(broken, msg));
        EXPECT_EQ(msg, "Broken byte sequence in UTF-8 string!");
    }
}

}  // namespace
