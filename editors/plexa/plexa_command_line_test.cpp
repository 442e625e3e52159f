// The editor's command line as a table of argument lists and what they give:
// run modes, documents, the parent, the area, zoom and school options with
// their limits; and the metafile names of the batch export.
#include "editors/plexa/plexa_command_line.h"

#include <gtest/gtest.h>

namespace {

struct line_case {
    std::vector<std::string> args;
    int mode;
    std::vector<std::string> documents;
    std::optional<uint32_t> parent;
    int area;
    float zoom;
    bool zoom_given;
    int school;
    bool school_given;
};

TEST(PlexaCommandLine, ArgumentsGiveTheirModesAndOptions) {
    const std::vector<line_case> cases = {
        {{}, kPlexaPlainStart, {}, {}, 18000, 1.5f, false, 3, false},
        {{"/collabo:1234"}, kPlexaPlainStart, {}, 1234u, 18000, 1.5f, false, 3, false},
        {{"/COLLABO:77x", "/e:a.zqd"}, kPlexaEdit, {"a.zqd"}, 77u, 18000, 1.5f, false, 3, false},
        {{"/Collabo:"}, kPlexaPlainStart, {}, 0u, 18000, 1.5f, false, 3, false},
        // Only lower-case "/e:" names a document; "/E:" is an unknown option.
        {{"/E:x.zqd"}, kPlexaPlainStart, {}, {}, 18000, 1.5f, false, 3, false},
        {{"/e:a.zqd", "/e:b.zqd"}, kPlexaEdit, {"a.zqd", "b.zqd"}, {}, 18000, 1.5f, false, 3, false},
        {{"/AREA:170mm"}, kPlexaPlainStart, {}, {}, 17000, 1.5f, false, 3, false},
        {{"/area:170MM", "/zoom:150"}, kPlexaPlainStart, {}, {}, 11333, 1.5f, true, 3, false},
        {{"/area:0.5"}, kPlexaPlainStart, {}, {}, 100, 1.5f, false, 3, false},
        {{"/AREA:500"}, kPlexaPlainStart, {}, {}, 42000, 1.5f, false, 3, false},
        {{"/AREA:abc"}, kPlexaPlainStart, {}, {}, 100, 1.5f, false, 3, false},
        {{"/AREA:180.02mm"}, kPlexaPlainStart, {}, {}, 18002, 1.5f, false, 3, false},
        {{"/ZOOM:0"}, kPlexaPlainStart, {}, {}, 1800000, 0.01f, true, 3, false},
        {{"/ZOOM:abc"}, kPlexaPlainStart, {}, {}, 1800000, 0.01f, true, 3, false},
        {{"/ZOOM:900"}, kPlexaPlainStart, {}, {}, 3600, 5.0f, true, 3, false},
        {{"/SCHOOL:1"}, kPlexaPlainStart, {}, {}, 18000, 1.5f, false, 2, true},
        {{"/school:2"}, kPlexaPlainStart, {}, {}, 18000, 1.5f, false, 3, true},
        {{"/SCHOOL:3"}, kPlexaPlainStart, {}, {}, 18000, 1.5f, false, 3, false},
        {{"plain", "/unknown:1"}, kPlexaPlainStart, {}, {}, 18000, 1.5f, false, 3, false},
        // After "/i:" every argument but the parent is a document.
        {{"/i:a.zqd", "/ZOOM:200", "b.zqd"}, kPlexaBatch, {"a.zqd", "/ZOOM:200", "b.zqd"}, {}, 18000, 1.5f, false, 3,
         false},
        {{"/e:a.zqd", "/i:b.zqd", "/Collabo:9"}, kPlexaBatch, {"a.zqd", "b.zqd"}, 9u, 18000, 1.5f, false, 3, false},
        {{"/I:b.zqd"}, kPlexaPlainStart, {}, {}, 18000, 1.5f, false, 3, false},
    };
    for (const line_case& c : cases) {
        std::string name;
        for (const std::string& a : c.args)
            name += a + " ";
        SCOPED_TRACE(name);
        plexa_command_line got = ParseKorrinCommandLine(c.args);
        EXPECT_EQ(got.run_mode, c.mode);
        EXPECT_EQ(got.documents, c.documents);
        EXPECT_EQ(got.parent, c.parent);
        EXPECT_EQ(got.info.GetArea(), c.area);
        EXPECT_FLOAT_EQ(got.info.GetZoom(), c.zoom);
        EXPECT_EQ(got.info.HasZoom(), c.zoom_given);
        EXPECT_EQ(got.info.GetSchoolType(), c.school);
        EXPECT_EQ(got.info.HasSchoolType(), c.school_given);
    }
}

TEST(PlexaCommandLine, TheMetafileReplacesTheFileNamesExtensionOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.zqd", "a.emf"},
        {"/tmp/x/b.zqd", "/tmp/x/b.emf"},
        {"dir.old/fig", "dir.old/fig.emf"},
        {"dir.old/fig.v2.zqd", "dir.old/fig.v2.emf"},
        {"fig", "fig.emf"},
        {"", ""},
        {"dir/", ""},
    };
    for (const auto& [entry, want] : cases)
        EXPECT_EQ(BatchOutputPath(entry).string(), want) << entry;
}

}  // namespace
