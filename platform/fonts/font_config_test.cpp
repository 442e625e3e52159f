// The program's fonts go through fontconfig, which the toolkit's font lookup
// uses too: the process must end cleanly while that other user still holds
// what fontconfig gave it.
#include "platform/fonts/font_config.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// What the other user keeps, reachable to the end.
FcFontSet* g_held = nullptr;

TEST(FontConfig, AProcessEndsCleanlyWhileAnotherUserHoldsFontconfigsFonts) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fc_list_font_files();
        FcPattern* any = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
        g_held = FcFontList(nullptr, any, objects);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(any);
        FcResult result;
        FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
        FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        static FcFontSet* sorted = FcFontSort(nullptr, wanted, FcTrue, nullptr, &result);
        (void)sorted;
        FcPatternDestroy(wanted);
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WIFEXITED(status)) EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
