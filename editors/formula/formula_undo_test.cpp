// Undo of formula edits: insertions, deletions and look changes, groups
// undone newest first, the 1,000-entry limit, and what destroying records
// frees.
#include <gtest/gtest.h>

#include "editors/formula/formula_caret.h"
#include "editors/formula/formula_test_support.h"
#include "editors/formula/formula_undo.h"

namespace {

class FormulaUndo : public ::testing::Test {
  protected:
    // The application has to be running before a test types anything, since typing resolves faces.
    // top points into doc and is not owned.
    void SetUp() override {
        formula_test_app();
        top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    }
    std::string text() {
        std::string t;
        top->AppendText(t);
        return t;
    }
    CEPart* nth(int i) {
        // Counts from 0 among the direct children of the top box; i must not exceed the index of
        // the last child.
        CEPart* p = top->FirstChild();
        while (i-- > 0)
            p = p->GetNext();
        return p;
    }
    formula_document doc;
    CNfContainer* top = nullptr;
    CECaretManager caret;
};

}  // namespace

TEST_F(FormulaUndo, InsertionsOfOneCommandGoTogether) {
    formula_typist::type(top, "z");
    CEPart* z = top->FirstChild();
    CZpUndoManager manager;
    auto* group = new CEUndoContainer;
    manager.Push(group);
    for (char ch : std::string("abc")) {
        auto* c = formula_typist::table_char(top, 500 + (ch - 'a'));
        // table_char puts the character in at the box's own insertion place, so it is taken out
        // and set before z. Repeated for a, b and c, this gives "abcz".
        top->RemovePart(c);
        top->InsertBefore(z, c);
        group->Push(new CEUndoAddPart(c, &caret));
    }
    EXPECT_EQ(text(), "abcz");
    // The record for c is undone first. The caret is on c, so it moves on to z, and undoing b and
    // a then leaves it there.
    caret.SetCurrentPart(nth(2));  // the caret stood after "ab", before "c"
    EXPECT_EQ(manager.Undo(0), 1);
    EXPECT_EQ(text(), "z");
    EXPECT_EQ(caret.CurrentPart(), z);  // before the part that followed them
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(FormulaUndo, DeletedPartsStandAgainBeforeTheirFollowers) {
    formula_typist::type(top, "abc");
    CZpUndoManager manager;
    CEPart* b = nth(1);
    CEPart* c = nth(2);
    top->RemovePart(b);
    manager.Push(new CEUndoDeletePart(b, top, c, &caret));
    // With b gone, c has moved up from index 1 + 1 to index 1.
    CEPart* last = nth(1);  // "c", before the end mark
    top->RemovePart(last);
    manager.Push(new CEUndoDeletePart(last, top, top->LastChild(), &caret));
    EXPECT_EQ(text(), "a");
    // The order matters: the record for b names c as its follower, so c has to be back in the tree
    // before b can be put in front of it.
    manager.Undo(0);
    EXPECT_EQ(text(), "ac");
    EXPECT_EQ(top->LastChild()->GetPrevious(), last);
    manager.Undo(0);
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(manager.Undo(0), 0);  // nothing left: nothing happens
}

TEST_F(FormulaUndo, LookChangesComeBack) {
    formula_typist::type(top, "ab");
    auto* a = static_cast<CECharacter*>(nth(0));
    CEAttributeRef before = a->Attribute();
    CZpUndoManager manager;
    auto* group = new CEUndoContainer;
    // The loop stops at the end mark, so there is one record for a and one for b. The snapshots
    // must be taken before SetBold and RescaleFontSize change the look.
    for (CEPart* p = top->FirstChild(); p != top->LastChild(); p = p->GetNext())
        group->Push(new CEUndoChangePart(p, &caret));
    manager.Push(group);
    top->SetBold(1);
    top->RescaleFontSize(120, 105);
    EXPECT_NE(a->Attribute()->Bold(), before->Bold());
    manager.Undo(0);
    // The comparison is of pointers: undo brings back the same attribute object, not just one with
    // equal values.
    EXPECT_EQ(a->Attribute().get(), before.get());
    EXPECT_EQ(a->Attribute()->Face(), before->Face());
    EXPECT_EQ(a->Attribute()->Size(), 105);
}

TEST_F(FormulaUndo, AtMostOneThousandCommandsAreKept) {
    CZpUndoManager manager;
    for (int i = 0; i < 1001; ++i) {
        auto* c = formula_typist::table_char(top, 500);
        manager.Push(new CEUndoAddPart(c, &caret));
    }
    // The push of number 1001 destroys the oldest record. An insertion record does not own its
    // part, so the first "a" stays in the formula.
    EXPECT_EQ(manager.Count(), 1000);
    int undone = 0;
    for (int i = 0; i < 1001; ++i)
        undone += manager.Undo(0);
    // Undo answers 1 for each of the 1000 records and 0 for the call that finds the manager empty,
    // so the sum is 1000.
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(text(), "a");  // the first insertion can no longer be undone
}

TEST_F(FormulaUndo, DestroyingRecordsFreesOnlyWhatTheyOwn) {
    formula_typist::type(top, "ab");
    {
        CZpUndoManager manager;
        CEPart* a = nth(0);
        top->RemovePart(a);
        // nth(0) is read after the removal, so the follower here, and the part in the next record,
        // is b.
        manager.Push(new CEUndoDeletePart(a, top, nth(0), &caret));  // pending: the part dies with it
        manager.Push(new CEUndoAddPart(nth(0), &caret));             // the part stays in the tree
    }
    EXPECT_EQ(text(), "b");
}

TEST_F(FormulaUndo, UndoingBoldOnACrossMultiplicationGivesItsRulesBack) {
    // The diagram's rules are 20 wide when it is bold, 12 otherwise; undoing
    // the Bold command (or its removal) gives the rules back with the look,
    // also in a diagram saved and opened again.
    for (bool reopened : {false, true})
        for (int bold : {0, 1}) {
            // Names the failing combination of the two loops in the test output.
            SCOPED_TRACE(std::to_string(bold) + (reopened ? " reopened" : ""));
            auto d = std::make_unique<formula_document>();
            auto* box = static_cast<CNfContainer*>(d->Formula()->TopBox());
            auto* c = static_cast<CNfColumnConstruct*>(formula_typist::wrap_rows(
                box, [](CENumericalFormula& w) { return w.WrapLongCordMultiplication(1); }));
            fill_rows(c, {"1", "2", "1", "3", "2", "4", "3", "8", "5"});
            c->GetParent()->SetBold(bold);
            // The old document is destroyed by this assignment, so box and c must not be used
            // after it.
            if (reopened) d = formula_reopened(*d);
            ASSERT_TRUE(d);
            // The diagram is looked up afresh from d, which works for the built and the reopened
            // document alike.
            CEPart* wrapper = d->Formula()->TopBox()->FirstChild();
            auto* cross = dynamic_cast<CNfLongCordMultiplication*>(
                static_cast<CENumericalFormula*>(wrapper)->GetConstruct());
            ASSERT_NE(cross, nullptr);
            EXPECT_EQ(cross->RuleWidth(), bold ? 20 : 12);
            // Declared after d, so the manager and its records are destroyed before the document
            // whose parts they point to.
            CZpUndoManager manager;
            // The record is made for the wrapper, and its snapshot has to cover the diagram
            // inside, because the checks below look at the rules and at box 4.
            manager.Push(new CEUndoChangePart(wrapper, &caret));
            wrapper->SetBold(1 - bold);
            EXPECT_EQ(cross->RuleWidth(), bold ? 12 : 20);
            EXPECT_EQ(cross->GetBox(4)->IsBold(nullptr), 1 - bold);
            EXPECT_EQ(manager.Undo(0), 1);
            EXPECT_EQ(cross->RuleWidth(), bold ? 20 : 12);
            EXPECT_EQ(cross->GetBox(4)->IsBold(nullptr), bold);
        }
}
