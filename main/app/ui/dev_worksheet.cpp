#include "main/app/ui/dev_worksheet.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "main/app/message_box.h"
#include "main/app/ui/main_frame.h"
#include "main/view/ui/dummy_view.h"
#include "platform/files/file_io.h"

void LoadDeveloperWorksheet(CMainFrame& frame) {
    const char* path = std::getenv("VARNO_DEV_WORKSHEET");
    DummyView* view = frame.view();
    if (!path || !*path || !view) return;
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(view, &DummyView::painted, view, [view, once, file = std::string(path)] {
        QObject::disconnect(*once);
        std::string text, msg;
        if (read_file_nofollow(file, text, msg) != 0) {
            ShowMessageText(msg);
            return;
        }
        view->work_mode = WORK_MODE_PRINT_EDIT;
        view->m_bEditEnabled = 1;
        view->m_bRebuildNeeded = 0;
        if (view->StoreDocument(text) == 0) view->RefreshView();
    });
}
