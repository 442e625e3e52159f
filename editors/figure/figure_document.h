// The figure document (.zqd): the file that holds a drawing, which the
// worksheet's figure edit opens, saves and turns into the picture it places.
// Its content is the object database of the model manager.
//
// The file is a compound file whose stream "Contents" holds the class
// library's archive: the strings "ZQH", " " and the version "VER 114", the
// count of embedded client items, and the root group's stored form. A file
// that is no compound file is read as that stream. Names must end exactly
// in ".zqd" or ".zqe"; files of a version above 114 are refused.
//
// Opening reads into a scratch drawing: the drawing in use is replaced only
// by a whole, checked load. A failed open (a wrong name, a wrong magic, a
// newer version, embedded objects, a damaged archive) changes nothing, and
// after a failed open the close hands nothing back, so the file the
// worksheet gave stays as it was.
//
// At the close of an edit the document hands three files back: the saved
// document, its picture "frm001.emf" and the text "frm001.txt" ("zoom=%d"
// and "school=%d" in CR LF lines), each written to a temporary name and
// renamed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_events.h"

// The messages of the document (the text it shows).
inline constexpr const char* kZqdMsgWrongFormat = "このﾌｧｲﾙはﾌｫｰﾏｯﾄが異なります";
inline constexpr const char* kZqdMsgNewer =
    "未対応のバージョンのデータです。このバージョンでは編集する事ができません。";
inline constexpr const char* kZqdMsgOleItems = "埋め込みｵﾌﾞｼﾞｪｸﾄを含む図形ﾌｧｲﾙは読み込めません";
inline constexpr const char* kZqdMsgBroken = "図形ﾌｧｲﾙが壊れているため読み込めません";
inline constexpr const char* kZqdMsgCannotOpen = "図形ﾌｧｲﾙを開けません";

// The number after the first three characters of a version text ("VER 114"
// gives 114); false when there is none.
bool zqd_version_number(const std::string& text, int& out);

// Reads the "Contents" archive into a scratch group (empty when it fails).
// The file version read is returned. Returns 0, or -1 with one of the
// messages above.
// why gets the fault's own text.
int zqd_read_contents(ZmGroup& scratch, const std::vector<uint8_t>& contents, bool opening, int& version,
                      std::string& msg, std::string* why = nullptr);

// The "Contents" archive of a drawing in a format version (114; older
// versions write the fields those versions had).
std::vector<uint8_t> zqd_contents(ZmGroup& root, int version = kZmProgramVersion);

// How the editor was started, for the close's hand-off.
struct zm_close_request {
    bool batch = false;        // the export of documents without a window
    bool parent_gone = false;  // the worksheet program ended; the editor closes itself
    std::filesystem::path edit_path;  // the document given to edit; empty for a plain start
    double zoom = 1.0;         // the application's zoom factor (1 for 100 %)
};

class ZmDocument : public ZmModelEventReceiver {
  public:
    ZmDocument();
    ~ZmDocument() override;
    ZmDocument(const ZmDocument&) = delete;
    ZmDocument& operator=(const ZmDocument&) = delete;

    // The current document (the model manager's), or none.
    static ZmDocument* GetCurrent();

    // A new empty drawing.
    int OnNewDocument();
    // Opens a document into the drawing; 1, or 0 with the message.
    int OnOpenDocument(const std::filesystem::path& path, std::string& msg);
    // The same from the bytes of the "Contents" stream.
    int OpenContents(const std::vector<uint8_t>& contents, std::string& msg);
    // Saves the drawing; 1, or 0 with the storage's message.
    int OnSaveDocument(const std::filesystem::path& path, std::string& msg);
    // The close: in an edit the hand-off files, then the drawing is emptied.
    // An empty drawing hands back a blank picture, so that no picture of an
    // earlier edit stays beside it. 1, or 0 with the message (the editor
    // stays open, the drawing as it was) when the document, its picture or
    // its text cannot be written.
    int OnCloseDocument(const zm_close_request& request, std::string& msg);
    // The tools go back to the neutral tool and the drawing is emptied
    // (not once the close cleaned up).
    void DeleteContents();
    // Stores or loads one group for the undo and copy transfers.
    void SerializeObject(ZmGroup& group, arc_archive& ar);
    // "zoom=%d" (the zoom factor times 100, truncated) and "school=%d" (1
    // for school type 2, 2 for 3, 3 otherwise), each line ending in CR LF.
    // 0, or -1 with a message (nothing is written then).
    static int WriteHandOffInfo(const std::filesystem::path& path, double zoom, std::string& msg);

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool on) { modified_ = on; }
    const std::string& FileVersion() const { return file_version_; }
    int FileVersionNumber() const;
    bool IsClosing() const { return closing_; }
    // Whether the last open failed, so that the close hands nothing back.
    bool OpenFailed() const { return open_failed_; }
    // Put back by an open of another file that failed: the drawing is as
    // it was, and so is what the close hands back.
    void SetOpenFailed(bool failed) { open_failed_ = failed; }

    // Model observer: every change marks the document modified.
    void OnObjectAdded(ZmObject*) override { modified_ = true; }
    void OnObjectRemoved(ZmObject*) override { modified_ = true; }
    void OnObjectChanged(ZmObject*) override { modified_ = true; }

  private:
    void AfterTransfer(int version);
    std::string file_version_ = "VER 114";
    bool loading_ = false;
    bool closing_ = false;
    bool modified_ = false;
    bool open_failed_ = false;
};
