#include "main/app/option_settings.h"

#include <gtest/gtest.h>

TEST(OptionSettings, StoredOnlyWhenApplied) {
    const option_values v{1, 1, 2, 5, 1, 30};
    const struct {
        const char* name;
        bool busy;
        int32_t index, apply;
        int stored;
    } rows[] = {{"applied", false, 0, 1, 1}, {"busy", true, 0, 1, 0}, {"no document", false, -1, 1, 0},
                {"not applied", false, 0, 0, 0}};
    for (const auto& r : rows) {
        VarnoSettings s;
        EXPECT_EQ(StoreOptionSettings(s, r.busy, r.index, v, r.apply), r.stored) << r.name;
        EXPECT_EQ(s.AutomaticSaveInterval, r.stored ? 30 : 0) << r.name;
        EXPECT_EQ(s.EditStringDisplayFlg, r.stored ? 5 : 0) << r.name;
    }
}
