#include "editors/plexa/plexa_batch.h"

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_picture.h"
#include "editors/plexa/plexa_command_line.h"
#include "platform/files/file_io.h"

int RunBatchExport(const std::vector<std::string>& documents, std::ostream& err) {
    int written = 0;
    ZmDocument doc;
    doc.OnNewDocument();
    for (const std::string& entry : documents) {
        std::filesystem::path out = BatchOutputPath(entry);
        std::string msg;
        if (out.empty()) {
            err << "Plexa: " << entry << ": no document name\n";
            continue;
        }
        if (doc.OnOpenDocument(entry, msg) != 1) {
            err << "Plexa: " << entry << ": " << (msg.empty() ? std::string(kZqdMsgCannotOpen) : msg) << "\n";
            continue;
        }
        std::vector<uint8_t> emf;
        if (ExportFigureMetafile(emf) != 1) {
            err << "Plexa: " << entry << ": " << "エラー：メタファイル出力に失敗しました。" << "\n";
            continue;
        }
        if (write_file_atomic(out, std::string_view(reinterpret_cast<const char*>(emf.data()), emf.size()), msg) !=
            0) {
            err << "Plexa: " << out.string() << ": " << msg << "\n";
            continue;
        }
        ++written;
    }
    zm_close_request batch;
    batch.batch = true;
    std::string ignored;
    doc.OnCloseDocument(batch, ignored);
    return written;
}
