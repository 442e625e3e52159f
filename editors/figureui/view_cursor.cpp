/*
 * Stores each choice, then passes it to the view manager; a resource cursor leaves name_ as it
 * was.
 */
#include "editors/figureui/view_cursor.h"

#include "editors/figureui/view_manager.h"

void ZvCursor::SetSystemCursor(zv_cursor name) {
    name_ = name;
    resource_ = 0;
    ZvViewManager::GetInstance()->SetCursor(name);
}

void ZvCursor::SetResourceCursor(int id) {
    resource_ = id;
    if (id != 0) ZvViewManager::GetInstance()->SetResourceCursor(id);
}
