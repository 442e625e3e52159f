// The Qt trees of the search window show a tree model of the engine
// (worksheet_tree): texts, ticks, colours, mark images and expansion copied
// into a QTreeWidget, each widget item carrying its model handle (user
// role) and its image number (user role + 1).
#pragma once

#include <QIcon>
#include <QTreeWidget>

#include "main/search/records/worksheet_tree.h"

// The mark image of an item (0 neither, 1 issued, 2 favourite, 3 both): a
// calendar and a star side by side, 36 × 16 pixels; none for other images.
QIcon tree_mark_icon(int image);
// The widget property that asks for the mark images.
constexpr const char* kMarkImagesProperty = "mark_images";
// Rebuilds the widget from the model (signals blocked).
void mirror_tree(QTreeWidget* widget, const worksheet_tree& model);
// The same in place when the widget has the model's shape (the items, their
// selection and scrolling stay), else rebuilt.
void refresh_mirror(QTreeWidget* widget, const worksheet_tree& model);
// The model handle of a widget item.
tree_handle mirrored_handle(const QTreeWidgetItem* item);
// Copies the widget's ticks back into the model.
void read_ticks(QTreeWidget* widget, worksheet_tree& model);
