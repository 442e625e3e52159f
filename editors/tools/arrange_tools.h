// The commands that act at once on the selected objects: group and
// ungroup, the four drawing-order moves, scaling by the scaling page's
// percentages, the rotations by 90 degrees or by the rotate page's angle,
// and the two flips. Each is a tool whose activation does the whole job;
// the selection tool binds their commands, so a command is enabled exactly
// when its tool is available. Rotations, flips and the group commands hand
// back to the selection tool when done; the drawing-order and scaling tools
// are selection tools themselves and stay current, so choosing the command
// again repeats the step.
//
// Every command that changes the drawing is one undo step, the drawing-order
// moves included (one step each time the order really changes).
#pragma once

#include <vector>

#include "editors/tools/draw_controller.h"
#include "editors/tools/neutral_controller.h"

class ZmObject;

// Whether the rotations and the flips (with the line- and point-symmetry
// tools) leave a copy of each object where it was; written by the pages'
// 元の図形を残す check boxes.
inline int g_keepOriginalOnRotate = 0;
inline int g_keepOriginalOnSymmetry = 0;

// The objects the transforms act on, in selection order: the selected
// objects that stand directly in the drawing (an object inside a group is
// moved with its group only).
std::vector<ZmObject*> zc_transform_targets();
// The centre a transform turns an object about: the integer middle of its
// bounding rectangle.
gdi_point zc_figure_center(const ZmObject* object);
// The centre a rotation turns an object about: its handles' centre, or
// without handles the middle of its bounding rectangle.
gdi_point zc_transform_centre(ZmObject* object);
// A copy of the object added in front without an undo step of its own (the
// command's single step covers it); none when no copy can be made.
ZmObject* zc_keep_copy(ZmObject* object);

class ZcGroupController : public ZcController {
  public:
    static constexpr int kCode = 11;
    int IsAvailable() override;
    void Activate() override;
};

class ZcUnGroupController : public ZcController {
  public:
    static constexpr int kCode = 12;
    int IsAvailable() override;
    void Activate() override;
};

// The drawing-order moves: selection tools that move the selected objects
// once each time they are activated.
class ZcMoveController : public ZcNeutralController {
  public:
    int IsAvailable() override;
    void Activate() override;

  protected:
    // Moves every selected object, in selection order.
    virtual void MoveSelection() = 0;
    void StepSelection(int direction);
    void BringSelectionToFront();
    void SendSelectionToBack();
};

class ZcMoveMaxFrontController : public ZcMoveController {
  public:
    static constexpr int kCode = 13;

  protected:
    void MoveSelection() override { BringSelectionToFront(); }
};
class ZcMoveMaxBackController : public ZcMoveController {
  public:
    static constexpr int kCode = 14;

  protected:
    void MoveSelection() override { SendSelectionToBack(); }
};
class ZcMoveFrontController : public ZcMoveController {
  public:
    static constexpr int kCode = 15;

  protected:
    void MoveSelection() override { StepSelection(1); }
};
class ZcMoveBackController : public ZcMoveController {
  public:
    static constexpr int kCode = 16;

  protected:
    void MoveSelection() override { StepSelection(-1); }
};

// 拡大･縮小: the selection scaled as a whole by the page's percentages,
// horizontally about the middle of the first object's left edge, then
// vertically about the middle of its top edge; a top-left corner pushed off
// the page is brought back onto the page's origin.
class ZcScalingController : public ZcNeutralController {
  public:
    static constexpr int kCode = 17;
    static constexpr int32_t kPageHeight = 29700;
    uint32_t horizontalPercent = 100;
    uint32_t verticalPercent = 100;
    uint32_t keepOriginal = 0;

    int IsAvailable() override;
    void Activate() override;
};

// The rotations: every target turns about its own centre.
class ZcBaseRotateController : public ZcGeneralController,
                               public ZcDrawGuidanceAttribute,
                               public ZvViewEventReceiver,
                               public ZvMouseEventReceiver,
                               public ZvGuidanceStepDlgEventReceiver {
  public:
    ZcBaseRotateController() { owner = this; }
    // Some object selected, and every selected one can turn.
    int IsAvailable() override;
    virtual void SetAngle(uint32_t degrees) { angle_ = degrees; }
    // One undo step; each target turned, the names by its polygons'
    // corners going round with it (a copy left behind with its names while
    // g_keepOriginalOnRotate is 1). Counter-clockwise on the page for a
    // positive angle.
    virtual void RotateSelection(float degrees);
    uint32_t Angle() const { return angle_; }

  protected:
    uint32_t angle_ = 0;
};

// The one-step rotations: activation turns the selection and hands back to
// the selection tool.
class ZcOneStepRotateController : public ZcBaseRotateController {
  public:
    void Activate() override;

  protected:
    virtual float TurnAngle() const = 0;
};

class ZcRotateLeft90Controller : public ZcOneStepRotateController {
  public:
    static constexpr int kCode = 18;

  protected:
    float TurnAngle() const override { return 90.0f; }
};
class ZcRotateRight90Controller : public ZcOneStepRotateController {
  public:
    static constexpr int kCode = 19;

  protected:
    float TurnAngle() const override { return -90.0f; }
};
// 右 and 左 of the rotate page: the page stores 360 minus the entry in 右
// and the entry itself in 左.
class ZcRotateRightController : public ZcOneStepRotateController {
  public:
    static constexpr int kCode = 20;

  protected:
    float TurnAngle() const override { return float(angle_); }
};
class ZcRotateLeftController : public ZcOneStepRotateController {
  public:
    static constexpr int kCode = 21;

  protected:
    float TurnAngle() const override { return float(angle_); }
};

// The mirrors: the flips here and the line- and point-symmetry tools.
class ZcBaseSymmetricMove : public ZcDrawController {
  public:
    // Some object selected, and every selected one can be mirrored.
    int IsAvailable() override;
    // Leaving keeps the selection as the mirror left it.
    void Deactivate() override;
};

// 左右反転 and 上下反転: each selected object mirrored in the vertical
// (horizontal) line through the middle of its bounding rectangle.
class ZcFlipController : public ZcBaseSymmetricMove {
  public:
    explicit ZcFlipController(bool horizontal) : horizontal_(horizontal) {}
    void Activate() override;

  private:
    bool horizontal_;
};
class ZcFlipHorizontalController : public ZcFlipController {
  public:
    static constexpr int kCode = 7;
    ZcFlipHorizontalController() : ZcFlipController(true) {}
};
class ZcFlipVerticalController : public ZcFlipController {
  public:
    static constexpr int kCode = 8;
    ZcFlipVerticalController() : ZcFlipController(false) {}
};

class ZcControllerTable;
void zc_register_arrange_tools(ZcControllerTable& table);
