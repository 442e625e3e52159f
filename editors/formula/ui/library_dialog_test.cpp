// The formula library dialog on index files written here: its tabs and
// at most 12 entry buttons a page, the buttons' layout with and without a
// picture, and the library commands inserting the chosen formula.
#include "editors/formula/ui/library_dialog.h"

#include <QLineEdit>

#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/input/formula_original.h"
#include "editors/formula/input/part_lists.h"
#include "editors/tools/core/editor_messages.h"
#include "platform/text/encoding.h"
#include "tests/support/run_tool.h"

namespace {

// Works on a "formula" folder inside the test's own directory, the subfolder in which the library
// commands look below the application folder.
class LibraryDialog : public EditWindow {
  protected:
    std::filesystem::path folder() const { return dir.root / "formula"; }
    // Index files are stored in Shift_JIS, so the UTF-8 text of the tests is converted on the way
    // out; text that cannot be converted leaves an empty file.
    void index(const std::string& name, const std::string& utf8) {
        dir.write(std::filesystem::path("formula") / name, utf8_to_sjis(utf8).value_or(""));
    }
    // Entries 0 .. n-1 of one page.
    static std::string entries(int n, const std::string& bitmap = "") {
        std::string s;
        for (int i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            // Keys are numbered from 0 without a gap, and the file names follow the same number:
            // entries(3) names f0.zqt, f1.zqt and f2.zqt. Without a bitmap argument the Bitmap
            // line is still written, with an empty value.
            s += "String" + k + "=式" + k + "\r\nBitmap" + k + "=" + bitmap + "\r\nFileName" + k + "=f" + k +
                 ".zqt\r\n";
        }
        return s;
    }
};

}  // namespace

TEST_F(LibraryDialog, PagesUpToTheFirstGapTwelveButtonsAndTheCaptionCentredWithoutAPicture) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    std::filesystem::create_directories(folder());
    ASSERT_TRUE(picture.save(QString::fromStdString((folder() / "p.bmp").string()), "BMP"));
    // Three sections, but Page2 is absent, so reading stops there and Page3 never becomes a tab.
    // Page0 has two entries more than a page has buttons, and Page1 names a picture that does not
    // exist.
    index("F.int", "[Page0]\r\nPageName=二次関数\r\n" + entries(14, "p.bmp") + "[Page1]\r\nPageName=b\r\n" +
                       entries(2, "missing.bmp") + "[Page3]\r\nPageName=d\r\n" + entries(1));
    ZvIntFileDialog dialog;
    dialog.SetSource(folder(), "F.int", 0);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.TabCount(), 2);
    ASSERT_EQ(dialog.TabPage(0)->Buttons().size(), 12u);
    // The record keeps all 14 entries although 12 buttons were made; the limit belongs to the
    // display, not to the reader.
    EXPECT_EQ(dialog.TabPage(0)->Page().entries.size(), 14u);
    ZvIntFileButton* with = dialog.TabPage(0)->Buttons()[0];
    EXPECT_TRUE(with->HasBitmap());
    EXPECT_EQ(with->CaptionRect().left(), 0);
    EXPECT_EQ(with->text(), "式0");
    EXPECT_EQ(dialog.TabPage(0)->Buttons()[1]->y(), with->geometry().bottom() + 1);
    ZvIntFileButton* without = dialog.TabPage(1)->Buttons()[0];
    // A picture file that cannot be loaded gives a null image, which counts as no picture, so the
    // caption is centred.
    EXPECT_FALSE(without->HasBitmap());
    // Two pixels of tolerance cover the halves lost when the widths are divided as integers.
    EXPECT_NEAR(without->CaptionRect().center().x(), without->width() / 2, 2);
    // The tab has to be switched first, since a click on a page that is not current is ignored.
    dialog.SelectTab(1);
    EXPECT_TRUE(dialog.TabPage(0)->isHidden());
    EXPECT_EQ(dialog.CurrentPage(), 1);
    // A real mouse click covers the whole path: button, page callback, Choose, accept. The dialog
    // was never run, so its result and path can be read straight away.
    QTest::mouseClick(without, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedPath(), folder() / "f0.zqt");
    ZvIntFileDialog none;
    // A missing index file gives no pages, and OnInitDialog reports that with false rather than
    // with a message.
    none.SetSource(folder(), "missing.int", 0);
    EXPECT_FALSE(none.OnInitDialog());
    EXPECT_EQ(none.TabCount(), 0);
}

TEST_F(LibraryDialog, TheQuadraticFunctionsSetInsertsTheChosenFormulaAndALineBreak) {
    // The typed text is selected from its end back to its start, so that WritePartList has a
    // selection to save as the template.
    type("x2");
    key(Qt::Key_End);
    key(Qt::Key_Home, Qt::ShiftModifier);
    std::filesystem::create_directories(folder());
    ASSERT_EQ(tool()->WritePartList(folder() / "f1.zqt"), 1);
    // Both indexes name f1.zqt as their second entry, the one template that was written; the names
    // of the other entries are never opened.
    index("Formula2.int", "[Page0]\r\nPageName=2次関数\r\n" + entries(3));
    index("Formula7.int", "[Page0]\r\nPageName=指数\r\n" + entries(2));
    view->application_folder = dir.root;
    recording_windows windows;
    zs_set_windows(&windows);
    std::string opened;
    // Stands in for the modal dialog: it builds the real one on the folder and index the command
    // asked for and clicks the second button without entering an event loop.
    windows.formula_library = [&](const std::filesystem::path& f, const std::string& name) {
        opened = name;
        ZvIntFileDialog dialog;
        dialog.SetSource(f, name, 0);
        dialog.OnInitDialog();
        dialog.TabPage(0)->Buttons()[1]->click();
        return dialog.GetSelectedPath();
    };
    // The same template goes in both times; the first command adds a line break after it and the
    // second does not.
    for (auto [command, index_name, inserted] :
         {std::tuple{33009u, "Formula2.int", "x2\\n"}, {32984u, "Formula7.int", "x2"}}) {
        SCOPED_TRACE(command);
        // Each command starts on an empty formula, so the expected text holds its own insertion
        // and nothing of the row before.
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        ZcControllerManager::GetInstance()->OnCommand(command);
        EXPECT_EQ(opened, index_name);
        EXPECT_EQ(formula(), inserted);
    }
    zs_set_windows(nullptr);
}

// Runs on the library files beside the built program instead of files written here, so a missing
// or damaged template or picture among them fails the test under its caption.
TEST_F(LibraryDialog, TheProgramsLibraryFilesOpenAndEveryEntryHasItsTemplateAndPicture) {
    const std::filesystem::path library = std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "formula";
    int indexes = 0, entries = 0;
    // Every index the library commands open: 15 of high school mathematics,
    // 3 of junior high school, 6 of science.
    std::vector<std::string> names;
    for (int i = 1; i <= 15; ++i)
        names.push_back("Formula" + std::to_string(i) + ".int");
    for (int i = 1; i <= 3; ++i)
        names.push_back("Formula" + std::to_string(i) + "C.int");
    for (int i = 1; i <= 6; ++i)
        names.push_back("Formula" + std::to_string(i) + "R.int");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto pages = zs_read_library_index(library, name);
        // ASSERT leaves the test at the first index without pages, since the counts at the end
        // would mean nothing after that.
        ASSERT_FALSE(pages.empty());
        ++indexes;
        for (const zs_library_page& page : pages) {
            EXPECT_FALSE(page.name.empty());
            ASSERT_FALSE(page.entries.empty());
            // A thirteenth entry would get no button and could not be chosen, so the files have to
            // stay within the dialog's limit.
            EXPECT_LE(page.entries.size(), 12u);
            for (const zs_library_entry& e : page.entries) {
                ++entries;
                std::vector<CEPart*> parts;
                std::string msg;
                EXPECT_TRUE(zs_read_part_file(e.file_name, parts, msg)) << e.caption << " " << msg;
                EXPECT_FALSE(parts.empty()) << e.caption;
                // The parts read belong to the caller and have to be freed here, entry by entry.
                zs_delete_parts(parts);
                EXPECT_FALSE(QImage(QString::fromStdString(e.bitmap.string())).isNull()) << e.caption;
            }
        }
    }
    // 15 + 3 + 6 indexes. Both totals are exact, so adding or removing an index or an entry means
    // changing them here too.
    EXPECT_EQ(indexes, 24);
    EXPECT_EQ(entries, 168);
    // The index is code page 932 as the outside converter reads it.
    const std::string text =
        run_tool("/usr/bin/iconv", {"-f", "CP932", "-t", "UTF-8", (library / "Formula2.int").string()}, dir.root).out;
    // The text is checked after a separate program has decoded it, so a mistake shared by this
    // project's own reader and writer of the encoding cannot hide.
    EXPECT_NE(text.find("PageName=2次関数"), std::string::npos);
    EXPECT_NE(text.find("String0=一般形"), std::string::npos);
    // 2次関数 inserts its chosen template at the caret.
    view->application_folder = library.parent_path();
    recording_windows windows;
    zs_set_windows(&windows);
    windows.formula_library = [](const std::filesystem::path& f, const std::string& name) {
        ZvIntFileDialog dialog;
        dialog.SetSource(f, name, 0);
        dialog.OnInitDialog();
        dialog.TabPage(0)->Buttons()[0]->click();  // 一般形
        return dialog.GetSelectedPath();
    };
    ZcControllerManager::GetInstance()->OnCommand(33009);
    EXPECT_EQ(formula(), "#524#907#500#523UpperFormula[(#152)]#900#501#523#900#502\\n");  // y=ax²+bx+c
    zs_set_windows(nullptr);
}

namespace {

// Gives each test a collection in a folder of its own, separate from the shared instance the
// commands use.
class CollectionDialog : public EditWindow {
  protected:
    std::filesystem::path folder() const { return dir.root / "collection"; }
    // A collection of n entries with templates ori000.zqt ...
    std::unique_ptr<CZsFormulaOriginalManager> collection(int n) {
        std::filesystem::create_directories(folder());
        auto c = std::make_unique<CZsFormulaOriginalManager>(folder());
        for (int i = 0; i < n; ++i) {
            const auto path = c->MakeNewTemplatePath();
            // The template file is written before its entry is added, so every entry has a file on
            // disk that can be renamed or removed with it. The content is a placeholder; these
            // tests never read it as a formula.
            dir.write(std::filesystem::path("collection") / path.filename(), "zqt");
            // The title keeps the entry's first position, so after a deletion it shows which entry
            // has moved where.
            c->Add(path, "t" + std::to_string(i));
        }
        return c;
    }
};

}  // namespace

TEST_F(CollectionDialog, TenEntriesATabRenamingAndDeletingByTheButtonsPlace) {
    // The rows sit on the edges of the paging: an empty collection still has one tab, ten entries
    // fill it, and the eleventh opens a second and brings in the numbered names.
    for (auto [n, tabs, first] : {std::tuple{0, 1, "オリジナル"}, {10, 1, "オリジナル"}, {11, 2, "オリジナル(1)"}}) {
        auto c = collection(n);
        ZvFormulaOriginalDialog dialog(*c);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.TabCount(), tabs) << n;
        EXPECT_EQ(dialog.TabPage(0)->Page().name, first) << n;
        if (n == 11) {
            EXPECT_EQ(dialog.TabPage(1)->Page().name, "オリジナル(2)");
            EXPECT_EQ(dialog.TabPage(1)->Buttons().size(), 1u);
        }
        // Entries and files are both removed so that the next row starts from an empty folder.
        c->Clear();
        std::filesystem::remove_all(folder());
    }
    auto c = collection(14);
    ZvFormulaOriginalDialog dialog(*c);
    dialog.OnInitDialog();
    dialog.SelectTab(1);
    // Replaces the title window. The title handed in proves which entry was found: button 2590 is
    // 2 places after 2588, and tab 1 adds 10, which makes 12.
    dialog.ask_title = [](std::string& title) {
        EXPECT_EQ(title, "t12");
        title = "二次関数の頂点";
        return true;
    };
    dialog.Rename(2590);  // the third button of the second tab
    EXPECT_EQ(c->At(12).GetTitle(), "二次関数の頂点");
    EXPECT_EQ(dialog.CurrentPage(), 1);
    // The renaming rebuilt the pages, so page and button are fetched again; pointers taken before
    // it would be stale.
    EXPECT_EQ(dialog.TabPage(1)->Buttons()[2]->text(), "二次関数の頂点");
    // Deleting asks; No keeps the entry.
    dialog.confirm_delete = [] { return false; };
    dialog.Delete(2588);
    EXPECT_EQ(c->Count(), 14);
    dialog.confirm_delete = [] { return true; };
    // The same id now means another entry: 2588 is entry 10 on the second tab and entry 0 on the
    // first.
    dialog.SelectTab(0);
    dialog.Delete(2588);  // the first: the rest move up and are renumbered
    ASSERT_EQ(c->Count(), 13);
    EXPECT_EQ(c->At(0).GetTitle(), "t1");
    // The files are renamed along with the list, so the entry that was t1 now owns the first name.
    EXPECT_EQ(c->At(0).GetPath().filename(), "ori000.zqt");
    // Choosing returns the template's full path.
    QTest::mouseClick(dialog.TabPage(0)->Buttons()[1], Qt::LeftButton);
    EXPECT_EQ(dialog.GetSelectedPath(), folder() / "ori001.zqt");
}

TEST_F(CollectionDialog, ATitleOfSixtyBytesIsTakenAndOneOfSixtyOneRefused) {
    // Collects the message texts and answers them at once, so that a refused title does not wait
    // for a user.
    struct recording : zv_message_answerer {
        std::vector<std::string> shown;
        int answer(const zv_message& m) override {
            shown.push_back(m.text);
            return ZV_ID_OK;
        }
    } messages;
    zv_message_answerer* before = zv_set_message_answerer(&messages);
    std::vector<std::string>& shown = messages.shown;
    struct row {
        std::string typed;
        bool accepted;
    };
    // The second row is a marker: its 90 bytes are swapped below for 30 kanji, which take 90 bytes
    // in UTF-8 but 60 in Shift_JIS. It passes just because the limit is counted in the latter; 61
    // letters are one byte too many.
    const row rows[] = {{"", true}, {std::string(30 * 3, '\0'), true}, {std::string(61, 'a'), false}};
    for (const row& r : rows) {
        std::string typed = r.typed;
        if (typed.size() == 90) {  // 30 two-byte characters
            typed.clear();
            for (int i = 0; i < 30; ++i)
                typed += "公";
        }
        CZvFormulaSettingDialog dialog;
        // The field is filled directly and accept() called without exec(), which would first
        // overwrite the field with the title member.
        dialog.Edit()->setText(QString::fromStdString(typed));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, r.accepted) << typed;
        if (r.accepted) EXPECT_EQ(dialog.title, typed);
        // A refused title stays in the field with all 61 characters selected, so typing replaces
        // it.
        if (!r.accepted) EXPECT_EQ(dialog.Edit()->selectedText().size(), 61);
    }
    // One message for three rows: the two accepted titles, the empty one included, are taken
    // silently.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "全角30文字(半角60文字)以内で入力してください。");
    // The recorder is a local object, so the earlier answerer is put back before it goes out of
    // scope.
    zv_set_message_answerer(before);
}

TEST_F(CollectionDialog, RegisteringTheSelectionMakesTheFirstTemplateAndTheDialogOffersIt) {
    // The commands work on one shared collection, so it is dropped before the test and again after
    // it to keep its entries out of other tests.
    CZsFormulaOriginalManager::DestroyInstance();
    type("ab");
    key(Qt::Key_End);
    key(Qt::Key_Home, Qt::ShiftModifier);
    recording_windows windows;
    zs_set_windows(&windows);
    windows.formula_setting = [](std::string& title) {
        title = "和";
        return true;
    };
    ZcControllerManager::GetInstance()->OnCommand(33049);  // オリジナル公式に登録
    CZsFormulaOriginalManager& c = CZsFormulaOriginalManager::GetInstance();
    ASSERT_EQ(c.Count(), 1);
    EXPECT_EQ(c.At(0).GetPath().filename(), "ori000.zqt");
    EXPECT_TRUE(std::filesystem::exists(c.At(0).GetPath()));
    // The callback refers to the shared collection, so it must not be called after the instance is
    // destroyed at the end; the windows are taken out before that.
    windows.formula_collection = [&c] {
        ZvFormulaOriginalDialog dialog(c);
        dialog.OnInitDialog();
        dialog.TabPage(0)->Buttons()[0]->click();
        return dialog.GetSelectedPath();
    };
    // The formula is emptied first, so the "ab" found afterwards can only come from the stored
    // template, followed by the line break this command adds.
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    ZcControllerManager::GetInstance()->OnCommand(33046);
    EXPECT_EQ(formula(), "ab\\n");
    zs_set_windows(nullptr);
    CZsFormulaOriginalManager::DestroyInstance();
}
