// The Qt trees of the search window show a tree model of the engine
// (worksheet_tree): texts, ticks, colours and expansion copied into a
// QTreeWidget, each widget item carrying its model handle.
#pragma once

#include <QTreeWidget>

#include "main/search/records/worksheet_tree.h"

// Rebuilds the widget from the model (signals blocked).
void mirror_tree(QTreeWidget* widget, const worksheet_tree& model);
// The model handle of a widget item.
tree_handle mirrored_handle(const QTreeWidgetItem* item);
// Copies the widget's ticks back into the model.
void read_ticks(QTreeWidget* widget, worksheet_tree& model);
