// Handing formula and figure objects to their editors and taking the edited
// parts back, over the editing commands' menu sheet (a formula and a figure
// object of problem 90000003 with their pictures): the re-import's sizes and
// refusals, the fit question, the figure editor's loop with a runner that
// leaves the sample book's figure as the edited part, the formula control's
// calls through a recording host, and the second copy of a teacher's own
// problem's parts.
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/menu_edit_test_support.h"
#include "main/builder/problem_parts.h"
#include "main/commands/object_edit.h"
#include "main/zip/zip_archive.h"
#include "platform/emf/emf_picture_size.h"
#include "tests/support/sample_book_db.h"

namespace fs = std::filesystem;

namespace {

struct object_sheet {
    menu_sheet s;
    ObjectEditState state;
    int32_t selected = -1, recorded = 0;
    std::vector<int> messages;
    std::vector<int> answers;
    object_edit_env env;

    object_sheet() {
        env.commands = &s.commands;
        env.state = &state;
        env.parts.segs = &s.ctx();
        env.parts.paths.problems = &s.d.problems;
        env.selected_object = &selected;
        env.recorded_kind = &recorded;
        env.ui.message = [this](int n, const std::vector<std::string>&, int buttons) -> int {
            messages.push_back(n);
            if (buttons != SETTINGS_YES_NO) return SETTINGS_ANSWER_OK;
            const int a = answers.empty() ? SETTINGS_ANSWER_YES : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        };
    }
    int find(int32_t kind) {
        for (int i = 0; i < s.ctx().seg_count; ++i)
            if (s.seg(i).kind == kind) return i;
        return -1;
    }
    // The caret on the object (as a click on it leaves it).
    void at_object(int32_t kind) {
        selected = find(kind);
        s.caret(selected, 1);
    }
    fs::path part(const char* name) {
        return GetCaretPartsFolder(env.parts) / name;
    }
    std::string tag(const char* start) {
        const std::size_t at = s.text().find(start);
        return at == std::string::npos ? std::string()
                                       : s.text().substr(at, s.text().find("/>", at) + 2 - at);
    }
    int last() const { return messages.empty() ? 0 : messages.back(); }
    void refuse_next_composition() { ::refuse_next_composition(s.commands, s.doc, s.style); }
};

void write_metafile(const fs::path& path, int32_t width, int32_t height) {
    const gdi_rect frame{0, 0, width, height};
    emf_recorder rec(&frame);
    rec.move_to(0, 0);
    rec.line_to(10, 10);
    std::string msg;
    ASSERT_EQ(rec.save(path, msg), 0) << msg;
}

// The sample book's figure part (problem 01000011) unpacked once.
fs::path sample_figure_folder() {
    static const fs::path folder = [] {
        const fs::path tree = fs::temp_directory_path() / ("object_edit_sample_" + std::to_string(getpid()));
        const fs::path book = unpack_sample_book(tree);
        std::string msg;
        fs::create_directories(tree / "parts");
        EXPECT_GT(zip_extract_all(book / "Parts" / "01000011_D.vncab", tree / "parts", msg), 0) << msg;
        return tree / "parts" / "01000011_D";
    }();
    return folder;
}

}  // namespace

TEST(ReimportEditedObject, SizesFromThePictureAndTheZoom) {
    object_sheet f;
    // A formula picture of 96 x 48 pixels: 72 x 36 points.
    f.at_object(FSEG_FORMULA);
    write_metafile(f.part("frm001.emf"), int32_t(96 * EMF_UNITS_PER_PIXEL), int32_t(48 * EMF_UNITS_PER_PIXEL));
    ASSERT_EQ(ReimportEditedObject(f.env, f.part("frm001.emf"), "frm001", "frm001.emf", OBJECT_KIND_FORMULA, 1), 1)
        << f.last() << f.s.last_shown();
    EXPECT_NE(f.tag("<mobj ").find("fw=\"7200\" fh=\"3600\""), std::string::npos) << f.tag("<mobj ");
    EXPECT_EQ(f.state.fits, 1);
    EXPECT_EQ(f.recorded, OBJECT_KIND_FORMULA);
    // The caret stands behind the object.
    EXPECT_NE(f.s.text().find("fh=\"3600\" cr-size"), std::string::npos);
    expect_sound(f.s, "formula");

    // A figure's frame of 100 x 50 mm at zoom 50: 141.73 x 70.87 points.
    f.at_object(FSEG_FIGURE);
    write_metafile(f.part("frm002.emf"), 10000, 5000);
    std::ofstream(f.part("frm002.txt"), std::ios::binary) << "zoom=50\r\nschool=1\r\n";
    ASSERT_EQ(ReimportEditedObject(f.env, f.part("frm002.emf"), "frm002", "frm002.emf", OBJECT_KIND_FIGURE, 1), 1)
        << f.last();
    EXPECT_NE(f.tag("<dobj ").find("fw=\"14100\" fh=\"7000\""), std::string::npos) << f.tag("<dobj ");
}

TEST(ReimportEditedObject, AUsedNameOrAnUnreadablePictureChangesNothing) {
    object_sheet f;
    f.at_object(FSEG_FORMULA);
    const std::string before = f.s.text();
    // The name is an image's in the worksheet already.
    EXPECT_EQ(ReimportEditedObject(f.env, f.part("frm001.emf"), "frm001", "cell.png", OBJECT_KIND_FORMULA, 1), 0);
    EXPECT_EQ(f.last(), 145);
    EXPECT_EQ(ReimportEditedObject(f.env, f.part("frm009.emf"), "frm009", "frm009.emf", OBJECT_KIND_FORMULA, 0), 0);
    EXPECT_EQ(f.last(), 85);
    EXPECT_EQ(f.s.text(), before);
}

// A part so long that, fitted to its column, it would be less than 1 mm
// high (a number line reaching a million metres) does not fit: M0268 for a
// figure and M0269 for a formula, the worksheet as it was; Yes leaves it to
// be edited again, No lets the object go. A part exactly 1 mm high fits.
TEST(ReimportEditedObject, APartFittedBelowOneMillimetreDoesNotFit) {
    const struct {
        int32_t kind;
        const char* part;
        int question;
    } cases[] = {{OBJECT_KIND_FIGURE, "frm002", 268}, {OBJECT_KIND_FORMULA, "frm001", 269}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        object_sheet f;
        const int32_t segment = c.kind == OBJECT_KIND_FIGURE ? FSEG_FIGURE : FSEG_FORMULA;
        const std::string file = std::string(c.part) + ".emf";
        const char* start = c.kind == OBJECT_KIND_FIGURE ? "<dobj " : "<mobj ";
        f.at_object(segment);
        // 1,342,165 mm by 20 mm; a formula 2,000,000 by 30 pixels.
        if (c.kind == OBJECT_KIND_FIGURE) {
            write_metafile(f.part(file.c_str()), 134216500, 2000);
            std::ofstream(f.part("frm002.txt"), std::ios::binary) << "zoom=100\r\nschool=1\r\n";
        } else {
            write_metafile(f.part(file.c_str()), int32_t(2000000 * EMF_UNITS_PER_PIXEL), int32_t(30 * EMF_UNITS_PER_PIXEL));
        }
        const std::string before = f.s.text();
        f.answers = {SETTINGS_ANSWER_YES};
        EXPECT_EQ(ReimportEditedObject(f.env, f.part(file.c_str()), c.part, file, c.kind, 1), 0);
        EXPECT_EQ(f.messages, std::vector<int>{c.question});
        EXPECT_EQ(f.state.fits, 0);
        EXPECT_EQ(f.s.text(), before);
        f.answers = {SETTINGS_ANSWER_NO};
        f.at_object(segment);
        EXPECT_EQ(ReimportEditedObject(f.env, f.part(file.c_str()), c.part, file, c.kind, 1), 0);
        EXPECT_EQ(f.state.fits, 1);
        EXPECT_EQ(f.tag(start), "") << "the object goes";
        EXPECT_FALSE(f.s.commands.CanUndo());
    }
    // A figure three columns long that is a little over 1 mm high at the
    // column's width fits.
    object_sheet f;
    f.at_object(FSEG_FIGURE);
    page_style ps;
    std::string msg;
    ASSERT_EQ(read_page_style(ps, &f.s.style, f.s.ctx(), 2, msg), 0) << msg;
    const double column_mm = page_column_width(ps) / 100.0 / 2.834645669;
    write_metafile(f.part("frm002.emf"), int32_t(column_mm * 300), 330);
    std::ofstream(f.part("frm002.txt"), std::ios::binary) << "zoom=100\r\nschool=1\r\n";
    EXPECT_EQ(ReimportEditedObject(f.env, f.part("frm002.emf"), "frm002", "frm002.emf", OBJECT_KIND_FIGURE, 1), 1)
        << f.last();
    EXPECT_TRUE(f.messages.empty());
}

TEST(ReimportEditedObject, AFormulaThatNoLongerFitsAsksAndNoDeletesIt) {
    object_sheet f;
    f.at_object(FSEG_FORMULA);
    const std::string before = f.s.text();
    f.refuse_next_composition();
    f.answers = {SETTINGS_ANSWER_YES};
    EXPECT_EQ(ReimportEditedObject(f.env, f.part("frm001.emf"), "frm001", "frm001.emf", OBJECT_KIND_FORMULA, 1), 0);
    EXPECT_EQ(f.last(), 269);
    EXPECT_EQ(f.state.fits, 0);
    EXPECT_EQ(f.s.text(), before);

    f.at_object(FSEG_FORMULA);
    f.refuse_next_composition();
    f.answers = {SETTINGS_ANSWER_NO};
    EXPECT_EQ(ReimportEditedObject(f.env, f.part("frm001.emf"), "frm001", "frm001.emf", OBJECT_KIND_FORMULA, 1), 0);
    EXPECT_EQ(f.state.fits, 1);
    EXPECT_EQ(f.s.text().find("<mobj "), std::string::npos);
    EXPECT_NE(f.s.text().find("<dobj "), std::string::npos) << "only the formula goes";
    EXPECT_FALSE(f.s.commands.CanUndo());
    expect_sound(f.s, "formula deleted");
}

// The figure editor's loop with a runner that leaves the sample book's
// figure as the edited part: taken back at its picture's size; a figure the
// worksheet refuses asks M0268, and No removes it.
TEST(OpenFigureInEditor, TheEditedPartComesBackUntilItFits) {
    object_sheet f;
    f.at_object(FSEG_FIGURE);
    const fs::path sample = sample_figure_folder();
    ASSERT_TRUE(fs::exists(sample / "frm001.emf"));
    int runs = 0;
    const auto runner = [&](const FigureEditJob& job) {
        ++runs;
        EXPECT_EQ(job.GetMetafilePath().filename(), "frm002.emf");
        fs::copy_file(sample / "frm001.emf", job.GetMetafilePath(), fs::copy_options::overwrite_existing);
        fs::copy_file(sample / "frm001.txt", fs::path(job.GetMetafilePath()).replace_extension(".txt"),
                      fs::copy_options::overwrite_existing);
        return 0;
    };
    ASSERT_EQ(OpenFigureInEditor(f.env, runner), 1) << f.last();
    EXPECT_EQ(runs, 1);
    emf_file picture;
    std::string msg;
    ASSERT_EQ(emf_read_file(sample / "frm001.emf", picture, msg), 0);
    int32_t fw = 0, fh = 0;
    ASSERT_TRUE(emf_frame_size(picture.header, fw, fh));
    const int w = int(float(fw) * 2.834645669f / 100.0f), h = int(float(fh) * 2.834645669f / 100.0f);
    EXPECT_NE(
        f.tag("<dobj ").find("fw=\"" + std::to_string(w * 100) + "\" fh=\"" + std::to_string(h * 100) + "\""),
        std::string::npos)
        << f.tag("<dobj ") << " " << w << " " << h;
    EXPECT_EQ(f.state.fits, 1);

    // Refused: edited again (Yes), then let go (No).
    f.at_object(FSEG_FIGURE);
    runs = 0;
    f.refuse_next_composition();
    f.answers = {SETTINGS_ANSWER_YES};
    ASSERT_EQ(OpenFigureInEditor(f.env, runner), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(f.messages.back(), 268);
    // No under Select All takes the figure alone.
    f.at_object(FSEG_FIGURE);
    f.env.select_all = 1;
    f.refuse_next_composition();
    f.answers = {SETTINGS_ANSWER_NO};
    ASSERT_EQ(OpenFigureInEditor(f.env, runner), 1);
    EXPECT_EQ(f.s.text().find("<dobj "), std::string::npos);
    EXPECT_NE(f.s.text().find("<mobj "), std::string::npos) << "only the figure goes";
    EXPECT_FALSE(f.s.commands.CanUndo());
    // A runner that fails leaves the worksheet alone.
    object_sheet g;
    g.at_object(FSEG_FIGURE);
    const std::string before = g.s.text();
    EXPECT_EQ(OpenFigureInEditor(g.env, [](const FigureEditJob&) { return 1; }), 0);
    EXPECT_EQ(g.s.text(), before);
}

TEST(StartFormulaEditMode, TheControlGetsTheCaretsSizeSchoolAndColour) {
    object_sheet f;
    f.s.caret(f.s.at({u"二つ目"}) + 1, 1);
    std::vector<std::pair<int, int64_t>> calls;
    CaretInfo begun;
    int begun_at = -1;
    formula_edit_host host;
    host.has_control = [] { return true; };
    host.begin_edit = [&](int position, const CaretInfo& info) {
        begun_at = position;
        begun = info;
    };
    host.invoke = [&](int dispid, int64_t value) { calls.emplace_back(dispid, value); };
    f.env.school_type = 2;
    ASSERT_EQ(StartFormulaEditMode(f.env, host), 1);
    EXPECT_EQ(begun_at, 1);
    EXPECT_EQ(begun.kind, OBJECT_KIND_FORMULA);
    EXPECT_EQ(begun.part_problem_id, 2);
    EXPECT_EQ(f.state.replaceExisting, 0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::pair<int, int64_t>{6, 105}));
    EXPECT_EQ(calls[1], (std::pair<int, int64_t>{10, 1}));
    EXPECT_EQ(calls[2].first, 17);
    // Without a control no call is made; "数式を編集" on a figure does
    // nothing, on the formula it reopens it.
    calls.clear();
    host.has_control = [] { return false; };
    StartFormulaEditMode(f.env, host);
    EXPECT_TRUE(calls.empty());
    f.at_object(FSEG_FIGURE);
    begun_at = -1;
    EXPECT_EQ(EditFormulaObject(f.env, host), 0);
    EXPECT_EQ(begun_at, -1);
    f.at_object(FSEG_FORMULA);
    EXPECT_EQ(EditFormulaObject(f.env, host), 1);
    EXPECT_EQ(begun.part_number, 0);
    EXPECT_EQ(f.state.replaceExisting, 1);
}

// A teacher's own problem under edit keeps a second copy of its parts:
// regular files only, and only into a book folder of eight digits.
TEST(ReimportEditedObject, SecondPartCopiesTakeRegularFilesIntoNumberedFolders) {
    for (const char* folder_name : {"12345678", "../../x"}) {
        object_sheet f;
        f.env.parts.paths.work_mode = WORK_MODE_MYDB;
        f.env.parts.display_state = 2;
        for (Mondai& m : f.s.d.problems.entries)
            if (m.id == "00000002") m.folder_name = folder_name;
        f.s.caret(f.s.at({u"二つ目"}) + 1, 1);
        // The formula control left the part where the problem's parts lie.
        const fs::path source = MakeProblemPartsFolderPath(f.s.ctx(), f.env.parts.paths, 2);
        fs::create_directories(source);
        write_metafile(source / "frm005.emf", int32_t(40 * EMF_UNITS_PER_PIXEL), int32_t(20 * EMF_UNITS_PER_PIXEL));
        std::ofstream(source / "frm005.zqe", std::ios::binary) << "formula";
        std::ofstream(f.s.root.root / "secret", std::ios::binary) << "secret";
        fs::create_symlink(f.s.root.root / "secret", source / "frm005.txt");
        const int r = ReimportEditedObject(f.env, source / "frm005.emf", "frm005", "frm005.emf", OBJECT_KIND_FORMULA, 0);
        const fs::path process = MakeProcessFolderPath(f.s.ctx(), f.env.parts.paths);
        const fs::path second = process / "12345678" / "Parts2" / "00000002_D";
        if (std::string(folder_name) == "12345678") {
            EXPECT_EQ(r, 1) << f.last() << f.s.last_shown();
            EXPECT_TRUE(fs::exists(second / "frm005.emf"));
            EXPECT_TRUE(fs::exists(second / "frm005.zqe"));
            EXPECT_FALSE(fs::exists(second / "frm005.txt")) << "a link is no part file";
        } else {
            EXPECT_FALSE(fs::exists(process / "../../x" / "Parts2"));
        }
    }
}

// A new figure at the caret through a runner standing in for the editor:
// it leaves a figure of the size the test gives (frame = bounds + 50) and
// answers the exit code the test gives.
struct new_figure_run {
    int runs = 0;
    std::vector<int> codes;  // one per run, 0 when the list is spent
    int32_t width = 2000, height = 1000;
    std::vector<fs::path> documents;
    int operator()(const FigureEditJob& job) {
        const int code = runs < int(codes.size()) ? codes[std::size_t(runs)] : 0;
        ++runs;
        documents.push_back(job.GetPartPath());
        if (code != 0) return code;
        std::ofstream(job.GetPartPath(), std::ios::binary) << "figure";
        write_metafile(job.GetMetafilePath(), width + 50, height + 50);
        std::ofstream(fs::path(job.GetPartPath()).replace_extension(".txt"), std::ios::binary)
            << "zoom=100\r\nschool=1\r\n";
        return 0;
    }
};

TEST(StartNewFigure, TheNextFreePartIsPlacedAtTheCaretUntilItFits) {
    object_sheet f;
    // The caret in the text before the formula of the object problem.
    f.s.caret(f.find(FSEG_FORMULA) - 1, 2);
    const fs::path folder = GetCaretPartsFolder(f.env.parts);
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".zqe" || e.path().extension() == ".zqd") fs::remove(e.path());
    std::ofstream(folder / "frm001.zqe") << "formula";
    std::ofstream(folder / "frm003.zqd") << "figure";
    const std::string before = f.s.text();

    // The editor ends with 2 (its parent not confirmed): nothing changes.
    new_figure_run cancelled;
    cancelled.codes = {2};
    EXPECT_EQ(StartNewFigure(f.env, std::ref(cancelled)), 0);
    EXPECT_EQ(cancelled.runs, 1);
    EXPECT_EQ(f.s.text(), before);

    // frm001.zqe and frm003.zqd: the new figure is frm004.zqd, placed at
    // its frame's size, 20.5 x 10.5 mm.
    new_figure_run run;
    ASSERT_EQ(StartNewFigure(f.env, std::ref(run)), 1) << f.last();
    ASSERT_EQ(run.documents.size(), 1u);
    EXPECT_EQ(run.documents[0], folder / "frm004.zqd");
    const std::string id = menu_object_problem_id() + "_frm004";
    const std::string tag = f.tag(("<dobj id=\"" + id + "\"").c_str());
    EXPECT_NE(tag.find("fw=\"5800\" fh=\"2900\""), std::string::npos) << tag;
    EXPECT_EQ(f.state.partNumber, 3);
    EXPECT_TRUE(f.s.commands.CanUndo());
    expect_sound(f.s, "new figure");

    // One that does not fit: M0268, Yes reopens the same part, and the
    // second import that fits is the one object of that part.
    f.s.caret(f.find(FSEG_FORMULA) - 1, 2);
    new_figure_run again;
    f.refuse_next_composition();
    f.answers = {SETTINGS_ANSWER_YES};
    f.messages.clear();
    ASSERT_EQ(StartNewFigure(f.env, std::ref(again)), 1);
    EXPECT_EQ(again.runs, 2);
    EXPECT_EQ(again.documents[0], folder / "frm005.zqd");
    EXPECT_EQ(again.documents[1], folder / "frm005.zqd");
    EXPECT_EQ(f.messages, std::vector<int>{268});
    const std::string five = "<dobj id=\"" + menu_object_problem_id() + "_frm005\"";
    const std::size_t first = f.s.text().find(five);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(f.s.text().find(five, first + 1), std::string::npos) << "one object of the part";

    // Not fitting, Yes, then the editor closed without a part: asked
    // again; No lets the figure go and the history stays.
    const std::string with_five = f.s.text();
    f.s.caret(f.find(FSEG_FORMULA) - 1, 2);
    new_figure_run given_up;
    given_up.codes = {0, 1};
    f.refuse_next_composition();
    f.answers = {SETTINGS_ANSWER_YES, SETTINGS_ANSWER_NO};
    f.messages.clear();
    EXPECT_EQ(StartNewFigure(f.env, std::ref(given_up)), 1);
    EXPECT_EQ(given_up.runs, 2);
    EXPECT_EQ(f.messages, (std::vector<int>{268, 268}));
    EXPECT_EQ(f.s.text().find("_frm006\""), std::string::npos);
    EXPECT_EQ(f.s.text(), with_five);
    EXPECT_TRUE(f.s.commands.CanUndo());
    expect_sound(f.s, "given up");
}
