// The frame's and the palettes' commands of the formula editing tool: the
// constructs they wrap and where the caret goes, the small-letter and table
// flags, the science units, bold with undo, the colours, the part-list files
// at 9.5 points, and the commands' states.
#include "editors/formula/formula_column.h"
#include "editors/formula/formula_matrix.h"
#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/input/part_lists.h"

namespace {

// One recording_windows object stands in for both the bars and the dialogs: tests set its answers
// beforehand and read what it recorded. Commands go through ZcControllerManager, so its routing to
// the tool is tested too.
class Commands : public EditWindow {
  protected:
    void SetUp() override {
        EditWindow::SetUp();
        zs_set_bars(&windows);
        zs_set_windows(&windows);
        // The state of 33100 depends on this callback. It looks at doc on each call, so it follows
        // the document's changes.
        windows.document_modified = [this] { return doc->IsModified(); };
    }
    // The bars and windows are detached before the base class tears down, while the object they
    // point to still exists.
    void TearDown() override {
        zs_set_bars(nullptr);
        zs_set_windows(nullptr);
        EditWindow::TearDown();
    }
    int command(uint32_t id) { return ZcControllerManager::GetInstance()->OnCommand(id); }
    // Each query starts with a fresh ZcCmdUI, so a state that was left unset cannot come from an
    // earlier query.
    ZcCmdUI state(uint32_t id) {
        ZcCmdUI ui;
        ZcControllerManager::GetInstance()->OnUpdateCmdUI(id, &ui);
        return ui;
    }
    // The construct of the top box's first part.
    CNfContainer* first_construct() {
        auto* w = dynamic_cast<CENumericalFormula*>(doc->Formula()->TopBox()->FirstChild());
        return w ? w->GetConstruct() : nullptr;
    }
    // End comes first so that the selection covers the whole line wherever the caret was.
    void select_all() {
        key(Qt::Key_End);
        key(Qt::Key_Home, Qt::ShiftModifier);
    }
    recording_windows windows;
};

}  // namespace

// The numbers in the row names are 1500 below those passed to code(): 1204 is code(2704) and 400
// is code(1900). In the expected strings a small letter lies 100 above its capital, so A is #400,
// a is #500, and mol is #512#514#511.
TEST_F(Commands, ThePalettesConstructsAndCharacters) {
    struct row {
        const char* name;
        std::function<void()> act;
        std::string formula;
    };
    const row rows[] = {
        {"1204 a fraction, the caret in its last box", [&] { code(2704); type("1"); }, "Fraction[()(1)]"},
        {"400 is A", [&] { code(1900); }, "#400"},
        {"400 is a with the small-letter flag",
         [&] { ZvViewManager::GetInstance()->FireSettingChanged(1999, 1); code(1900); }, "#500"},
        {"1839 is cm and a superscript 2, the caret after it", [&] { code(3339); type("x"); },
         "#502#512UpperFormula[(#152)]x"},
        {"1000 puts the script on the right", [&] { type("x"); code(2500); type("2"); }, "xUpperFormula[(2)]"},
        {"1300 is sin", [&] { code(2800); type("x"); }, "Sin[(sin)(x)]"},
        {"1876 is mol", [&] { code(3376); }, "#512#514#511"},
        {"1006 on the end mark inserts nothing", [&] { code(2506); }, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        // Each row starts with the small-letter flag off, so the row that sets it cannot change
        // the result of a later one.
        ZvViewManager::GetInstance()->FireSettingChanged(1999, 0);
        r.act();
        EXPECT_EQ(formula(), r.formula);
    }
}

TEST_F(Commands, MatricesTablesAndLongMultiplicationTakeThePalettesFields) {
    auto* vm = ZvViewManager::GetInstance();
    // Field 2209 gives the columns and 2210 the rows, so 2 and 4 make four rows of two columns.
    vm->FireInputText(2209, "2");
    vm->FireInputText(2210, "4");
    code(2208);
    auto* m = dynamic_cast<CNfMatrix*>(first_construct());
    ASSERT_NE(m, nullptr);
    // A dynamic_cast would also accept a derived class; the name shows that this is a plain
    // matrix.
    EXPECT_EQ(m->runtime_class().name, std::string_view("CNfMatrix"));
    EXPECT_EQ(m->Rows(), 4);
    EXPECT_EQ(m->Columns(), 2);
    // A new document makes new tools: the fields are given again.
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    vm->FireInputText(2209, "2");
    vm->FireInputText(2210, "4");
    // With this flag set the same command 2208 makes a table from the same two fields.
    vm->FireSettingChanged(2909, 1);
    code(2208);
    auto* t = dynamic_cast<CNfTable*>(first_construct());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Rows(), 4);
    EXPECT_EQ(t->Columns(), 2);
    // The expected counts are twice the field's value plus one: 1 gives 3 and 2 gives 5.
    for (auto [value, rows] : {std::pair{"1", 3}, {"2", 5}}) {
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        vm->FireInputText(3104, value);
        code(3100);
        auto* lm = dynamic_cast<CNfLongMultiplication*>(first_construct());
        ASSERT_NE(lm, nullptr) << value;
        EXPECT_EQ(lm->Count(), rows) << value;
    }
}

TEST_F(Commands, BoldGoesOnOrOffForTheWholeSelectionAndUndoes) {
    type("ab");
    key(Qt::Key_Left);
    // The caret stands between a and b, so only a is selected and the line becomes a mixture of
    // bold and plain.
    key(Qt::Key_Left, Qt::ShiftModifier);  // a
    command(32963);
    // Walks from the first part at each call, so it reads the formula as it is after every command
    // and undo.
    auto bold = [&](int i) {
        CEPart* p = doc->Formula()->TopBox()->FirstChild();
        while (i-- > 0)
            p = p->GetNext();
        int all = 0;
        return p->IsBold(&all);
    };
    ASSERT_EQ(bold(0), 1);
    ASSERT_EQ(bold(1), 0);
    select_all();
    EXPECT_EQ(state(32963).check, 1);  // one of them is bold
    command(32963);
    EXPECT_EQ(bold(0), 0);
    EXPECT_EQ(bold(1), 0);
    command(32963);
    EXPECT_EQ(bold(0), 1);
    EXPECT_EQ(bold(1), 1);
    command(57643);
    EXPECT_EQ(bold(0), 0);
    // The first undo took back the switching on for both parts. This one takes back the switching
    // off and restores the mixture, which shows that each part gets its own earlier state back.
    command(57643);
    EXPECT_EQ(bold(0), 1);
    EXPECT_EQ(bold(1), 0);
}

TEST_F(Commands, ColoursTheDialogAndTheStates) {
    type("x");
    // 32994 is the tenth colour command, at offset 9 in the menu's table.
    command(32994);
    EXPECT_EQ(doc->Formula()->Colour(), gdi_rgb(255, 0, 0));
    EXPECT_TRUE(windows.has("colour " + std::to_string(gdi_rgb(255, 0, 0))));
    // The colour is ready before the dialog is confirmed, so the next command shows that a
    // cancelled dialog's colour is ignored.
    windows.colour = gdi_rgb(1, 2, 3);
    command(33001);  // cancelled
    EXPECT_EQ(doc->Formula()->Colour(), gdi_rgb(255, 0, 0));
    windows.colour_ok = true;
    command(33001);
    EXPECT_EQ(doc->Formula()->Colour(), gdi_rgb(1, 2, 3));
    // 33100 is greyed until the formula is modified; 33101 always enabled.
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    EXPECT_EQ(state(33100).enabled, 0);
    EXPECT_EQ(state(33101).enabled, 1);
    type("y");
    EXPECT_EQ(state(33100).enabled, 1);
    command(33100);
    command(33101);
    EXPECT_EQ(site.lost, (std::vector<std::pair<bool, int>>{{true, 9}, {false, 9}}));
    // The commands whose dialogs come with the palettes are greyed.
    for (uint32_t id : {33008u, 33046u, 32984u, 33049u})
        EXPECT_NE(state(id).enabled, 1) << id;
    EXPECT_EQ(state(32970).check, 1);
    command(32970);
    EXPECT_EQ(state(32970).check, 0);
    command(32970);
    EXPECT_EQ(state(32970).check, 1);
}

TEST_F(Commands, APartListFileHoldsNinePointFiveAndTakesTheFormulasSize) {
    auto* vm = ZvViewManager::GetInstance();
    // The field takes whole points as text, while the attributes checked below hold tenths: 12
    // becomes 120.
    vm->FireInputText(2903, "12");
    code(2902);  // 1402: the size applies
    type("xy");
    select_all();
    // The recorded file answers both the save and the open dialog, so 32966 later reads what 32965
    // wrote.
    windows.file = dir.root / "part.zqf";
    EXPECT_EQ(command(32965), 1);
    std::vector<CEPart*> parts;
    std::string msg;
    ASSERT_TRUE(zs_read_part_file(windows.file, parts, msg)) << msg;
    ASSERT_EQ(parts.size(), 2u);
    for (CEPart* p : parts)
        EXPECT_EQ(static_cast<CECharacter*>(p)->Attribute()->Size(), 95);
    // The parts read here belong to the test and not to a formula, so it must free them.
    zs_delete_parts(parts);
    // The formula itself keeps 12 points.
    EXPECT_EQ(static_cast<CECharacter*>(doc->Formula()->TopBox()->FirstChild())->Attribute()->Size(), 120);
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    vm->FireInputText(2903, "12");
    code(2902);
    type("a");
    command(32966);
    EXPECT_EQ(formula(), "axy");
    // Stops before the end mark, since the cast is meant for characters only. The typed a and the
    // inserted x and y must all have the formula's size.
    for (CEPart* p = doc->Formula()->TopBox()->FirstChild(); p->GetKind() != kPartKindEndMark; p = p->GetNext())
        EXPECT_EQ(static_cast<CECharacter*>(p)->Attribute()->Size(), 120);
    // Without a selection nothing is written.
    std::filesystem::remove(windows.file);
    // End drops the selection. The old file was removed first, so a file found afterwards could
    // only come from this command.
    key(Qt::Key_End);
    EXPECT_EQ(state(32965).enabled, 0);
    command(32965);
    EXPECT_FALSE(std::filesystem::exists(windows.file));
}

TEST_F(Commands, ACutOrGarbagePartFileInsertsNothing) {
    type("xy");
    select_all();
    windows.file = dir.root / "part.zqf";
    ASSERT_EQ(command(32965), 1);
    // The bytes are kept in memory because each round writes its damaged version over the same
    // file.
    const std::string good = file_bytes(windows.file);
    zv_recording_answerer answers;
    for (std::string bad : {good.substr(0, good.size() / 2), std::string("garbage"), std::string()}) {
        doc->OnNewDocument();
        doc->OnInitialUpdate();
        type("a");
        dir.write("part.zqf", bad);
        // Counted after typing, so that only a step left by the failed insertion would change it.
        const int undo = tool()->UndoCount();
        command(32966);
        EXPECT_EQ(formula(), "a");
        EXPECT_EQ(tool()->UndoCount(), undo);
    }
    // The half file, the text and the empty file must each give exactly one message.
    EXPECT_EQ(answers.texts().size(), 3u);
    EXPECT_EQ(answers.texts().front(), kZsMsgBadPartFile);
}
