// The formula control's document: one formula part of the worksheet. It
// opens and saves the part file (.zqe), starts new parts with an empty
// formula at (10, 10), keeps the modified flag from the model's notices
// (an added object clears it, a removed or changed one sets it), imports
// another part file, answers the host's automation calls (size, colour,
// close, MathML in and out) and draws the formula for an object copy.
//
// The figure editor has a document class of its own; this one is the
// control's.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "editors/control/formula_document.h"
#include "editors/figure/figure_events.h"
#include "editors/figureui/view_model.h"

// What the import asks of the file chooser.
struct zm_import_request {
    std::string title = "数式のインポート";
    std::string filter = "*.zqe|*.zqe||";
    std::string default_extension = "zqe";
    int name_buffer = 260;
};

// The answers of GetMathML.
struct zm_mathml_answer {
    std::string text;  // Shift-JIS
    int16_t width = 0, height = 0;
    int16_t school_type = 0, side_space = 0;
};

class ZmControlDocument : public ZmModelEventReceiver, public ZvViewModel {
  public:
    ZmControlDocument();
    ~ZmControlDocument() override;
    ZmControlDocument(const ZmControlDocument&) = delete;
    ZmControlDocument& operator=(const ZmControlDocument&) = delete;

    // The formula and whatever else the part holds.
    formula_document& Content() { return content_; }
    ZmNumericString* Formula() const { return content_.Formula(); }

    // A new empty document (the view's initial update adds the formula).
    void OnNewDocument();
    // The view's initial update: an empty document gets a new formula at
    // (10, 10), which leaves it not modified and becomes the one edited.
    void OnInitialUpdate();
    // Opens a part file. The name's extension must be exactly "zqe".
    // False with a message for a refused or broken file, false without
    // one for a file that cannot be opened; either way the formula and its
    // attributes stay as they were. A read formula is laid out on the
    // view's device; read or not, the first object is selected and its
    // editing tool made current.
    bool OnOpenDocument(const std::filesystem::path& path, std::string& msg);
    // Reads a "Contents" archive in place of the formula, as an open does
    // (the tools let go of the old formula first). 0, or -1 with the
    // message and the formula as it was.
    int ReplaceContents(const std::vector<uint8_t>& contents, std::string& msg);
    // Saves to the path ("VER 110"); clears the modified flag. 0, or -1
    // with the storage's message (the flag then stays).
    int DoSave(const std::filesystem::path& path, std::string& msg);
    // The content clearing of new documents and loads; during the close it
    // leaves the content alone.
    void DeleteContents();
    void OnCloseDocument();

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool on) { modified_ = on; }
    const std::filesystem::path& PathName() const { return path_; }
    bool BodyLoaded() const { return body_loaded_; }

    // The model's notices.
    void OnObjectAdded(ZmObject* object) override;
    void OnObjectRemoved(ZmObject* object) override;
    void OnObjectChanged(ZmObject* object) override;

    // The import command: the chooser answers the path (empty: cancelled).
    // An imported part replaces the formula, forgets the document's path
    // and marks it modified (it is saved under the part's own name). A
    // refused file keeps the formula. 1 imported, 0 cancelled or refused
    // (with the message).
    int OnImport(const std::function<std::filesystem::path(const zm_import_request&)>& choose,
                 std::string& msg);

    // Automation. The size is in points (tenths of a point divided by 10);
    // without a formula the getters read 0 and the setters do nothing.
    double GetFontSize() const;
    void SetFontSize(double points, gdi_dc* device);
    gdi_color GetFontColor() const;
    void SetFontColor(gdi_color colour);
    // Asks the frame to close (the host's close hook).
    void Close();
    std::function<void()> close_hook;
    // 0 done, -1 failed (no formula, or a text the reader refuses: the
    // formula then stays as it was).
    int16_t SetMathML(std::string_view text, gdi_color colour, double points, int16_t school_type,
                      int16_t side_space, gdi_dc* device);
    int16_t GetMathML(zm_mathml_answer& out);

    // The server item's drawing for an object copy: every object in the
    // formula mapping of the device (its unit 0.01 mm), the side margin on
    // both sides. Reports the size drawn; false when there is nothing.
    bool OnDraw(gdi_dc& dc, gdi_size& size);

    // The view's drawing: the formula laid out on the view's device.
    void Draw(gdi_dc* dc, int mode) override;
    // The view hears the areas of every change.
    void SetListener(zv_model_listener* listener) override { listener_ = listener; }

  private:
    void ObjectAreas(ZmObject* object);
    void ClearTools();
    // The last step of every read and write: the formula selected and its
    // editing tool current.
    void AfterReadOrWrite();
    formula_document content_;
    std::filesystem::path path_;
    bool modified_ = false;
    bool body_loaded_ = false;
    bool closing_ = false;
    zv_model_listener* listener_ = nullptr;
};
