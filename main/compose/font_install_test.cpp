/*
 * Runs the installation of the publisher's fonts against real files and the real font
 * registration. The fixture gives each test its own folder, named after the test, and points the
 * two process-wide folder settings at it and at the build's fonts. The tests then check the
 * returned count, the list, the message and the files on disk. TearDown undoes the registration
 * and both settings, since they would otherwise carry over into the next test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "main/compose/font_test_support.h"
#include "main/compose/fonts.h"
#include "platform/fonts/font_config.h"

namespace {

class InstallPublisherFonts : public ::testing::Test {
  protected:
    std::filesystem::path folder = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" /
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() / "Font";
    void SetUp() override {
        std::filesystem::remove_all(folder.parent_path());
        // Only the parent is created, so the installation has to make the Font folder itself.
        std::filesystem::create_directories(folder.parent_path());
        set_program_fonts_folder(kPublisherFonts);
        set_fonts_folder(folder);
    }
    void TearDown() override {
        uninstall_publisher_fonts();
        set_fonts_folder({});
        set_program_fonts_folder({});
    }
};

TEST_F(InstallPublisherFonts, WritesRegistersAndLists) {
    std::vector<installed_font> list = {{"/x/roman.ttf", "Kelda Roman", 0, 0}};
    std::string msg;
    // One face listed beforehand plus the ten of the eleven publisher faces that were still
    // lacking.
    EXPECT_EQ(install_publisher_fonts(list, msg), 11);
    EXPECT_EQ(msg, "");
    EXPECT_EQ(list[0].path, "/x/roman.ttf");  // a face already listed stays
    EXPECT_EQ(list[1].face, "Kelda Kigou1");
    EXPECT_EQ(list[1].path, (folder / "font1.ttf").string());
    EXPECT_EQ(list[10].face, "Ombrel Kigou");
    for (const auto& p : publisher_faces) {
        if (p.face == "Kelda Roman") continue;
        EXPECT_EQ(std::filesystem::file_size(folder / p.file),
                  std::filesystem::file_size(kPublisherFonts / p.file));
        EXPECT_TRUE(fc_is_app_font((folder / p.file).string())) << p.file;
    }
    // This is the file of "Kelda Roman", which was skipped because the list already had that face.
    EXPECT_FALSE(std::filesystem::exists(folder / "font7.ttf"));
    EXPECT_EQ(install_publisher_fonts(list, msg), 11);

    // Closing the main window ends the registration but leaves the files for
    // the other running instances.
    uninstall_publisher_fonts();
    EXPECT_FALSE(fc_is_app_font((folder / "font2.ttf").string()));
    EXPECT_TRUE(std::filesystem::exists(folder / "font2.ttf"));
}

TEST_F(InstallPublisherFonts, ExistingFilesAreNotRewritten) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "font3.ttf") << "not a font";
    std::vector<installed_font> list;
    std::string msg;
    // Eleven faces less the one whose file cannot be registered.
    EXPECT_EQ(install_publisher_fonts(list, msg), 10);
    EXPECT_EQ(msg, (folder / "font3.ttf").string() + "\n");
    // The ten bytes of "not a font" are still there.
    EXPECT_EQ(std::filesystem::file_size(folder / "font3.ttf"), 10u);
    for (const auto& f : list)
        EXPECT_NE(f.face, "Kelda Kigou2");
}

TEST_F(InstallPublisherFonts, WithoutFontsFolderTheProgramCopiesServe) {
    set_fonts_folder({});
    std::vector<installed_font> list;
    std::string msg;
    EXPECT_EQ(install_publisher_fonts(list, msg), 11);
    // The list began empty, so the faces stand in the order of publisher_faces and the seventh is
    // at index 6.
    EXPECT_EQ(list[6].path, (kPublisherFonts / "font7.ttf").string());
}

}  // namespace
