// The figure editor's export without a window: each figure document of the
// list is opened in turn and its picture written beside it as an enhanced
// metafile (the document's name with the extension ".emf"). A document that
// cannot be opened, or holds no figure, is skipped with a line on the error
// stream. The view services in use are the picture's reference device.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// The number of metafiles written.
int RunBatchExport(const std::vector<std::string>& documents, std::ostream& err);
