// The resolution construct of the function graphs' labels: the function
// range extended by two label-and-value pairs, each a fixed label that the
// caret passes over ("xの軌跡の細かさ=") followed by a box the teacher types a
// number into. A graph reads a number by converting its box into an
// expression and evaluating it without a variable. One pair is usually
// shown at a time; a hidden pair's label and box stay the construct's own.
//
// Children with both pairs shown: the middle box (empty, no caret stop),
// the left label, the left box, the right label, the right box, the end
// mark. Stored form: the function range's, then the two labels as objects
// (hidden ones too). The class is read only in figure documents.
#pragma once

#include <vector>

#include "editors/formula/formula_function.h"

class CNfFunctionResolution : public CNfFunctionRange {
    FORMULA_CLASS(CNfFunctionResolution)
  public:
    ~CNfFunctionResolution() override;
    void serialize(arc_archive& ar) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;
    bool AfterLoad() override;
    // Only the value boxes answer a click.
    CEPart* HitTest(int32_t x, int32_t y) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    void ShowLeftBox(int flag) override;
    void ShowRightBox(int flag) override;

    // Builds the construct with the left pair shown and the right one
    // hidden; 1, the first failing result of a box's Init, or 0.
    virtual int InitWithLabels(const std::vector<CEPart*>& left_label, const std::vector<CEPart*>& left_box,
                               const std::vector<CEPart*>& right_label, const std::vector<CEPart*>& right_box,
                               int level);

    CNfContainer* LeftLabel() const { return left_label_; }
    CNfContainer* RightLabel() const { return right_label_; }

  private:
    CNfContainer* left_label_ = nullptr;
    CNfContainer* right_label_ = nullptr;
};
