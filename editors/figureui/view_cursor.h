// The cursor a tool shows over the drawing view: a system cursor by name or
// one of the program's own by resource id, kept and made current through
// the view manager (the drawing view shows it). A resource id of 0 is only
// stored.
#pragma once

#include "editors/figureui/view_receivers.h"

class ZvCursor {
  public:
    void SetSystemCursor(zv_cursor name);
    void SetResourceCursor(int id);
    zv_cursor Name() const { return name_; }
    // 0 while a system cursor is shown.
    int ResourceId() const { return resource_; }

  private:
    zv_cursor name_ = zv_cursor::arrow;
    int resource_ = 0;
};
