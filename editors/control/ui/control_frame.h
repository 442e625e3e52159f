// The formula control's insides: the document control that hosts a frame,
// a formula document and a drawing view inside its own window; the template
// that makes the three once and replaces documents in place; and the frame
// with its bars (format toolbar 543, property bar 1 with the formula
// palettes, edit bar 142, the standard toolbar and the status bar, both
// hidden) that routes every command to the controller manager first.
#pragma once

#include <QBasicTimer>
#include <QDockWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editors/control/formula_control_document.h"
#include "editors/control/ui/format_toolbar.h"
#include "editors/figureui/ui/edit_dialog_bar.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/figureui/ui/view.h"
#include "editors/figureui/ui/view_services.h"
#include "platform/gdi/qt/qt_font_engine.h"
#include "editors/formula/formula_device.h"

// Bar ids of the frame.
constexpr int kFrameStandardToolBar = 0xE800;
constexpr int kFrameStatusBar = 0xE801;
constexpr int kFramePropertyBar = 1;
constexpr int kFrameEditBar = 142;
constexpr int kFrameFormatBar = 543;

class CMainFrame : public QMainWindow, public ZvFrameSink {
  public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The frame's creation steps; false when one fails.
    bool Create();

    void ShowFormatBar(bool show);
    // Floats the property bar with its top-left at a screen point unless
    // both coordinates are -1.
    void ShowPropertyBar(bool show, int x, int y);
    void ShowBar(int id, bool show);
    int IsBarVisible(int id) const;
    QWidget* Bar(int id) const;

    // ---- ZvFrameSink: the controller manager first, then the frame ----
    bool SendCommand(int id) override;
    bool UpdateCommand(int id, ZcCmdUI& ui) override;
    void SetStatusPrompt(int string_id) override;

    // Before a menu shows: the properties item checked, and a top-level
    // "公式集" given the formula sets of the current school type.
    void OnInitMenu(QMenu& menu);
    // The close: the bars' state saved under "ZentrelBars" in the module's
    // profile; the models, the tools and the selection cleared.
    void OnClose();

    CFormatToolBar* FormatBar() const { return format_; }
    ZvPropertyDialogBar* PropertyBar() const { return property_bar_; }
    QDockWidget* PropertyDock() const { return property_dock_; }
    ZvEditDialogBar* EditBar() const { return edit_bar_; }
    QStatusBar* StatusBar() const { return status_; }
    // The screen scale the frame measured (dots per inch / 96).
    static double screen_scale;

    // The palettes the property bar lists as its controller pages, given
    // before Create by whoever builds them (none: an empty bar).
    std::function<void(ZvPropertyDialogBar&)> add_palettes;
    // The host's command line for the property bar's buttons (empty: the
    // application's own arguments).
    std::vector<std::string> command_line;
    // The document of the frame (the import command is its).
    ZmControlDocument* document = nullptr;
    static constexpr int kImportCommand = 57601;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitFormatBar();
    // The floating property bar does not take the keyboard.
    void KeepKeyboardOffPropertyBar();

    bool format_wrapped_ = false;
    QStatusBar* status_ = nullptr;
    QToolBar* standard_ = nullptr;
    CFormatToolBar* format_ = nullptr;
    ZvPropertyDialogBar* property_bar_ = nullptr;
    QDockWidget* property_dock_ = nullptr;
    ZvEditDialogBar* edit_bar_ = nullptr;
    QDockWidget* edit_dock_ = nullptr;
};

// Makes the frame, the document and the view once; afterwards documents
// are replaced in place by opening files or starting new ones.
class CActiveXDocTemplate {
  public:
    CActiveXDocTemplate();
    ~CActiveXDocTemplate();

    // The frame inside the parent with a new empty document and its view;
    // null when the frame could not be made.
    CMainFrame* CreateDocViewFrame(QWidget* parent);
    CMainFrame* CreateNewFrame();
    // An existing file is opened; with verify, a missing path or a folder
    // starts a new document instead. Null when the open failed (its
    // message shown).
    ZmControlDocument* OpenDocumentFile(const std::string& path, bool verify_exists);
    // A document with a path is saved to it; otherwise its modified flag
    // is cleared.
    void SaveDocumentFile();

    ZmControlDocument* Document() const { return document_.get(); }
    ZvView* View() const { return view_; }
    CMainFrame* Frame() const { return m_pFrameWnd; }
    zv_view_services* Services() const { return services_.get(); }
    gdi_font_engine* Fonts() { return &fonts_; }

    QWidget* m_pParentWnd = nullptr;
    CMainFrame* m_pFrameWnd = nullptr;
    std::string m_docFile;
    // Given to the frame before it is made.
    std::function<void(ZvPropertyDialogBar&)> add_palettes;

  private:
    std::unique_ptr<ZmControlDocument> document_;
    ZvView* view_ = nullptr;
    std::unique_ptr<zv_view_services> services_;
    formula_face_resolver resolver_;
    gdi_qt_font_engine fonts_{&resolver_};
};

// The window the host holds: the template's frame fills it, and a 300 ms
// timer keeps the bars' states current while the host owns the loop.
class CActiveXDocControl : public QWidget {
  public:
    explicit CActiveXDocControl(QWidget* parent = nullptr);
    ~CActiveXDocControl() override;

    void SetDocTemplate(std::unique_ptr<CActiveXDocTemplate> t) { m_pDocTemplate = std::move(t); }
    CActiveXDocTemplate* DocTemplate() const { return m_pDocTemplate.get(); }
    CMainFrame* Frame() const { return m_pFrameWnd; }
    // The window's creation: the frame, document and view inside it, then
    // the timer. False when the frame could not be made.
    bool OnCreate();
    // The module's main window: the first frame made.
    static CMainFrame* MainWindow() { return main_window_; }
    // Whether the module set up its templates (once, at the first control).
    static bool TemplatesSetUp() { return templates_set_up_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    virtual void OnTimer() {}
    // The window goes: the main-window pointer cleared, the document's
    // flag cleared.
    void OnDestroy();

    std::unique_ptr<CActiveXDocTemplate> m_pDocTemplate;
    CMainFrame* m_pFrameWnd = nullptr;

  private:
    QBasicTimer timer_;
    static inline bool templates_set_up_ = false;
    static inline CMainFrame* main_window_ = nullptr;
};
