// A gallery of figures saved as a figure document, opened and saved again:
// the two documents' "Contents" streams, which must be the same bytes. The
// caller registers the classes and sets the view; `reopened` sees the
// drawing as it was read back, before it goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "editors/figure/figure_document.h"
#include "platform/storage/storage.h"

inline void save_and_reopen_gallery(const std::filesystem::path& path, const std::function<std::vector<ZmObject*>()>& make,
                                    std::vector<uint8_t>& first, std::vector<uint8_t>& second,
                                    const std::function<void(ZmObjectDatabase&)>& reopened = {}) {
    ZmDocument doc;
    ZmObjectDatabase& db = *ZmModelManager::GetObjectDatabase();
    for (ZmObject* o : make())
        db.AddObject(o, 1);
    std::string msg;
    ASSERT_EQ(doc.OnSaveDocument(path, msg), 1) << msg;
    ASSERT_EQ(stg_read_stream(path, "Contents", first, msg), 0) << msg;
    db.DeleteAll();
    ASSERT_EQ(doc.OnOpenDocument(path, msg), 1) << msg;
    auto again = path.parent_path() / (path.stem().string() + "_again.zqd");
    ASSERT_EQ(doc.OnSaveDocument(again, msg), 1) << msg;
    ASSERT_EQ(stg_read_stream(again, "Contents", second, msg), 0) << msg;
    if (reopened) reopened(db);
    ZmModelManager::GetInstance()->DeleteAllObjects();
}
