// The pictures of the print-settings windows, drawn by the program: the
// icons of the eleven numbering styles (574 to 584), the diagram of the
// gaps A, B and C between large and small questions (708), and the icons of
// the answer-print bar's row buttons (686 to 690).
#pragma once

#include <QIcon>
#include <QPixmap>

// The 16 x 16 icon of numbering code 1 to 11.
QIcon numbering_icon(int code);
// The gap diagram, 115 x 155 pixels.
QPixmap gap_diagram();
// The row buttons' icons: 686 delete a row, 687 up, 688 down, 689 delete
// all, 690 add a row.
QIcon row_button_icon(int resource);
