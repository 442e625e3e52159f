// The graph, axis and attribute pages of the figure editor's property bar,
// added to the pages every new frame lists, and the graph dialog installed
// for the graph tools.
#pragma once

void RegisterGraphPages();
