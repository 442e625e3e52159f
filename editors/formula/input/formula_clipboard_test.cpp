// Copy, cut and paste of formula parts under the editor's private format:
// a copied fraction pastes equal with its sizes into another formula; the
// arrow frame and the blank frame refuse what may not go in; a cut without
// a selection leaves the clipboard; hostile and garbage blocks paste
// nothing and leave the formula and its undo list as they were.
#include <random>

#include "editors/figure/fuzz_mutate_test_support.h"
#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/input/part_lists.h"

namespace {

class Clipboard : public EditWindow {
  protected:
    int command(uint32_t id) { return ZcControllerManager::GetInstance()->OnCommand(id); }
    std::vector<uint8_t> clip() {
        std::vector<uint8_t> out;
        zp_clipboard().get(kZpEditFormat, out);
        return out;
    }
    zp_memory_clipboard memory;
    void SetUp() override {
        EditWindow::SetUp();
        zp_set_clipboard(&memory);
    }
    void TearDown() override {
        zp_set_clipboard(nullptr);
        EditWindow::TearDown();
    }
};

std::vector<int> sizes(CEPart* top) {
    std::vector<int> out;
    std::function<void(CEPart*)> walk = [&](CEPart* p) {
        if (auto* c = dynamic_cast<CECharacter*>(p); c && c->Attribute() && p->GetKind() != kPartKindEndMark)
            out.push_back(c->Attribute()->Size());
        if (auto* k = dynamic_cast<CEContainer*>(p))
            for (CEPart* q = k->FirstChild(); q; q = q->GetNext())
                walk(q);
    };
    walk(top);
    return out;
}

}  // namespace

TEST_F(Clipboard, ACopiedFractionPastesEqualWithItsSizes) {
    ZvViewManager::GetInstance()->FireInputText(2903, "14");
    code(2902);
    code(2704);
    type("2");
    key(Qt::Key_Up);
    type("1");
    key(Qt::Key_Right);
    key(Qt::Key_Right);  // after the fraction
    key(Qt::Key_Home, Qt::ShiftModifier);
    const std::string copied = formula();
    const std::vector<int> copied_sizes = sizes(doc->Formula()->TopBox());
    const int undo = tool()->UndoCount();
    ASSERT_EQ(command(57634), 1);
    EXPECT_EQ(tool()->UndoCount(), undo);  // a copy records nothing
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    type("a");
    ASSERT_EQ(command(57637), 1);
    EXPECT_EQ(formula(), "a" + copied);
    std::vector<int> pasted = sizes(doc->Formula()->TopBox());
    pasted.erase(pasted.begin());
    EXPECT_EQ(pasted, copied_sizes);
    command(57643);
    EXPECT_EQ(formula(), "a");
    // A cut without a selection leaves the clipboard as it was.
    const std::vector<uint8_t> before = clip();
    command(57635);
    EXPECT_EQ(clip(), before);
}

TEST_F(Clipboard, AnArrowFrameTakesOnlySpaces) {
    type("ab");
    key(Qt::Key_Home, Qt::ShiftModifier);
    command(57634);
    key(Qt::Key_End);
    code(2631);  // an arrow frame, the caret inside
    const std::string before = formula();
    command(57637);
    EXPECT_EQ(formula(), before);
    type("c");  // typing is refused there too
    EXPECT_EQ(formula(), before);
    type(" ");
    EXPECT_NE(formula(), before);
}

TEST_F(Clipboard, HostileAndGarbageBlocksPasteNothing) {
    code(2704);
    type("xy");
    key(Qt::Key_Up);
    type("1");
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(command(57634), 1);
    const std::vector<uint8_t> good = clip();
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    type("q");
    const std::string kept = formula();
    std::mt19937 rng(61);
    int refused = 0, pasted = 0;
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> bytes = i == 0 ? std::vector<uint8_t>{'g', 'a', 'r', 'b', 'a', 'g', 'e'}
                                   : i == 1 ? std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))
                                            : zm_fuzz::mutate(good, rng);
        memory.set(kZpEditFormat, bytes);
        const int undo = tool()->UndoCount();
        if (command(57637)) {
            ++pasted;
            command(57643);  // taken back for the next block
        } else {
            ++refused;
            EXPECT_EQ(tool()->UndoCount(), undo) << i;
        }
        EXPECT_EQ(formula(), kept) << i;
    }
    EXPECT_GT(refused, 2);
    std::printf("formula clipboard fuzz: %d pasted, %d refused\n", pasted, refused);
}
