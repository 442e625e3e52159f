// The formula control as its host drives it: one control per process, made
// as a hidden child of the host's view. The host hands it one part file at
// a time, forwards the keys the teacher types, and hears FocusLost when the
// edit ends; it then asks for the part, its picture and its placement file
// back. The methods are called by dispatch identifier through the boundary
// (zentrel_boundary.h).
#pragma once

#include <string>

#include "editors/control/boundary/zentrel_boundary.h"
#include "editors/control/ui/control_frame.h"
#include "editors/figureui/view_receivers.h"

class CZentrelCtrl : public CActiveXDocControl, public ZvControlSite {
  public:
    // Makes the process-wide managers if absent, the template, and the
    // frame, document and view inside the control's window.
    explicit CZentrelCtrl(QWidget* parent = nullptr);
    ~CZentrelCtrl() override;
    bool Usable() const { return m_pFrameWnd != nullptr; }

    // A method by dispatch identifier: ZENTREL_OK, ZENTREL_UNKNOWN_MEMBER,
    // ZENTREL_BAD_ARGUMENTS or ZENTREL_FAILED.
    int32_t Invoke(int32_t dispid, const zentrel_value* args, int32_t count, zentrel_value* result);
    void SetEventSink(zentrel_event_sink sink, void* context) {
        sink_ = sink;
        sink_context_ = context;
    }

    // ---- the methods ----
    // False for a path that does not end in ".zqe" (refused: a new empty
    // document that nothing is written from).
    bool SetZqeFile(const std::string& path);
    // 0 written or nothing to write; -1 when a file could not be written
    // (the message shown, the document still modified).
    int PutAllFiles();
    void SetToolBarPos(bool show, int x, int y);
    void SetPropertyBarPos(bool show, int x, int y);
    void SetFontColor(int index);
    void SetFontSize(int tenths);
    void SetScale(int percent);
    void SetSchoolType(int type);
    bool IsModified() const;
    void Initialize(const std::string& program_folder);
    void Finalize();
    void CancelEdit();
    void SetCaretPos(int position);
    void ShortcutProc(int virtual_key, int modifiers, const std::string& text);
    void SetFontColorEx(uint32_t colour);
    int GetSchoolType() const;

    // The caret left the formula or the edit was ended.
    void FireFocusLost(bool need_save, int direction) override;

    std::string m_strZqePath;
    std::string m_strEmfPath;
    std::string m_strTxtPath;
    int m_bNewDocument = 1;

  protected:
    void OnTimer() override;

  private:
    ZmControlDocument* Document() const;
    ZvView* View() const;
    // Runs a setting; a new document keeps its modified flag.
    template <class F>
    void KeepNewDocumentClean(F&& f);
    // The format toolbar's school type and face boxes set from the tool.
    void ShowToolSettings();

    zentrel_event_sink sink_ = nullptr;
    void* sink_context_ = nullptr;
};
