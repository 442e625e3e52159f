// Lines connect the tree to the page: every container line (CEContainerLine)
// names a frame line (CELine), which names the layout frame (CELayoutFrame)
// whose printable area page coordinates start from.
#pragma once

#include "platform/archive/archive.h"
#include "platform/gdi/gdi_types.h"

class CEContainer;
class CEPart;
class CELine;
class CELayoutFrame;

class CEContainerLine : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive& ar) override;

    virtual int Init(CEContainer* container, CEPart* first_part, CELine* frame_line);

    CEContainer* container = nullptr;
    CEPart* first_part = nullptr;
    CELine* frame_line = nullptr;
    CEContainerLine* previous = nullptr;
    CEContainerLine* next = nullptr;
    gdi_point baseline{};  // relative to the container: x 0, y line top + ascent
    gdi_point position{};  // top-left relative to the container
};

class CELine : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive& ar) override;

    virtual int Init(CELayoutFrame* frame, CEContainerLine* line);

    CELayoutFrame* layout_frame = nullptr;
    CEContainerLine* container_line = nullptr;
    CELine* previous = nullptr;
    CELine* next = nullptr;
    gdi_point offset{};  // inside the frame's printable area
};

// Paper sizes 1 A5, 2 B5, 3 A4, 4 B4, 5 A3; orientation 1 portrait.
class CELayoutFrame : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive& ar) override;

    virtual void InitSymmetric(const gdi_rect& content, int32_t dx, int32_t dy);
    virtual void InitMargins(const gdi_rect& content, int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void SetPaper(int size, int orientation);
    void SetOrientation(int orientation);
    void GetPrintableArea(gdi_rect& r) const;

    int32_t paper = 3;
    int32_t orientation = 1;
    gdi_rect page{};
    int32_t margin[4] = {};   // left, top, right, bottom
    int32_t further[4] = {};  // right, top, spare, bottom
    gdi_point offset{};
    CELayoutFrame* previous = nullptr;
    CELayoutFrame* next = nullptr;

  private:
    void ComputePage();
};

// The printable area of the frame that a part's line belongs to (zero when
// the line names no frame), and the frame line's offset.
void formula_frame_of(const CEContainerLine* line, gdi_rect& area, gdi_point& frame_offset);
