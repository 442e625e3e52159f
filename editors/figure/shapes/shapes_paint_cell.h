// The cell of the figure arrangement that a paint fills: the paint figure's
// region and the paint tool's outline under a resting mouse are both this
// cell.
#pragma once

#include "platform/gdi/gdi_region.h"

// The cell of the drawing's figures inside the area (four corners, the
// polygon's units) that holds the seed: from the frontmost figure back, a
// figure part holding the seed narrows the cell to its inside and a part
// that does not is cut out of it; an opaque figure holding the seed bounds
// it by its own outline alone. Paint figures, figures whose bounds do not
// meet `near` and figures or areas wider than a metre take no part (an
// area beyond that gives no cell).
//
// The cell is the units of the area on the seed's side of every part that
// bounds it, whatever the order the parts are taken in; so the parts that
// hold the seed are taken first and the others nearest first, and each part
// is built only inside the box of the cell as it has become.
gdi_region zm_paint_cell(const gdi_point area[4], gdi_point seed, const gdi_rect& near);
