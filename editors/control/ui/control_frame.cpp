#include "editors/control/ui/control_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScreen>
#include <QTimerEvent>
#include <cmath>
#include <cstdio>

#include "editors/control/control_rules.h"
#include "editors/figure/figure_database.h"
#include "editors/figureui/button_layout.h"
#include "editors/figureui/tool_tips.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/settings_folder.h"
#include "editors/formula/ui/formula_windows.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/editor_strings.h"
#include "editors/tools/core/window_port.h"
#include "platform/profile/profile.h"

double CMainFrame::screen_scale = 1.0;

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    // A main window is a window of its own unless told to be a child.
    setWindowFlags(Qt::Widget);
    setObjectName("formula_frame");
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create() {
    // The screen scale: logical dots per inch / 96.
    const QScreen* screen = QGuiApplication::primaryScreen();
    screen_scale = screen ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
    // The standard toolbar and the format toolbar at the top.
    standard_ = new QToolBar(this);
    standard_->setObjectName("standard_toolbar");
    addToolBar(Qt::TopToolBarArea, standard_);
    format_ = new CFormatToolBar(this);
    format_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    if (!format_->Create())
        return false;
    addToolBar(Qt::TopToolBarArea, format_);
    addToolBar(Qt::TopToolBarArea, format_->Tail());
    format_->status_prompt = [this](int id) { SetStatusPrompt(id); };
    // The status bar and its indicators.
    status_ = new QStatusBar(this);
    for (const char* indicator : {"カナ", "CAP", "NUM", "SCRL"})
        status_->addPermanentWidget(new QLabel(QString::fromUtf8(indicator), status_));
    setStatusBar(status_);
    // The property bar (it docks only where the frame puts it) and the edit
    // bar, both in the right dock area.
    property_dock_ = new QDockWidget(this);
    property_dock_->setObjectName("property_bar");
    property_dock_->setAllowedAreas(Qt::RightDockWidgetArea);
    property_bar_ = new ZvPropertyDialogBar(zv_property_bar_kind::control, property_dock_);
    property_dock_->setWidget(property_bar_);
    // Floated again by the teacher (dragged off the frame), the bar is made
    // a palette that leaves the keyboard where it is once more.
    connect(
        property_dock_, &QDockWidget::topLevelChanged, this, [this](bool floating) {
            if (floating) KeepKeyboardOffPropertyBar();
        },
        Qt::QueuedConnection);
    edit_dock_ = new QDockWidget(this);
    edit_dock_->setObjectName("edit_bar");
    edit_dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    edit_bar_ = new ZvEditDialogBar(*ZvViewManager::GetInstance(), edit_dock_);
    edit_dock_->setWidget(edit_bar_);
    for (QDockWidget* d : {edit_dock_, property_dock_}) {
        d->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        d->setTitleBarWidget(nullptr);
        addDockWidget(Qt::RightDockWidgetArea, d);
    }
    if (add_palettes)
        add_palettes(*property_bar_);
    property_bar_->OnInitDialogBar(*ZcControllerManager::GetInstance());
    edit_bar_->OnInitDialogBar();
    // The property bar's own buttons follow the host's command line, parsed
    // here into a record of the bar's own (the module's stays empty).
    std::vector<std::string> arguments = command_line;
    if (arguments.empty())
        for (const QString& a : QCoreApplication::arguments())
            arguments.push_back(a.toStdString());
    std::vector<std::string> refused;
    const zentrel_bar_buttons buttons = ControlBarButtons(ParseCommandLine(arguments, refused));
    for (const std::string& text : refused)
        QMessageBox::warning(this, QStringLiteral("ERROR"), QString::fromStdString(text));
    property_bar_->SetButtonsShown(buttons.paste, buttons.back);
    // Hidden at the start: the status bar, the standard toolbar, the edit bar.
    status_->hide();
    standard_->hide();
    edit_dock_->hide();
    resize(zv_scale_for_dpi(800, screen_scale), zv_scale_for_dpi(600, screen_scale));
    return true;
}

QWidget* CMainFrame::Bar(int id) const {
    switch (id) {
    case kFrameStandardToolBar: return standard_;
    case kFrameStatusBar: return status_;
    case kFramePropertyBar: return property_dock_;
    case kFrameEditBar: return edit_dock_;
    case kFrameFormatBar: return format_;
    default: return nullptr;
    }
}

void CMainFrame::ShowFormatBar(bool show) {
    if (!format_)
        return;
    format_->setVisible(show);
    FitFormatBar();
}

void CMainFrame::FitFormatBar() {
    // The tail of the format toolbar goes to a second row when the frame is
    // too narrow for the whole bar, so that every box shows.
    if (!format_ || !format_->Tail())
        return;
    const bool wrap = format_->sizeHint().width() + format_->Tail()->sizeHint().width() > width();
    if (wrap == format_wrapped_)
        return;
    format_wrapped_ = wrap;
    if (wrap)
        insertToolBarBreak(format_->Tail());
    else
        removeToolBarBreak(format_->Tail());
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FitFormatBar();
}

void CMainFrame::ShowPropertyBar(bool show, int x, int y) {
    if (!property_dock_)
        return;
    if (x != -1 || y != -1) {
        // Floating it again would hide and show its window at once, and a
        // window manager that has just let the window go can miss the
        // showing: the bar would stay away though shown.
        if (!property_dock_->isFloating()) {
            property_dock_->hide();
            property_dock_->setFloating(true);
            KeepKeyboardOffPropertyBar();
        }
        property_dock_->move(x, y);
    }
    if (show && property_bar_)
        property_bar_->FitFloatingFrame();
    property_dock_->setVisible(show);
}

void CMainFrame::KeepKeyboardOffPropertyBar() {
    // A window manager gives a clicked window the keyboard before the
    // formula view could take it back; a floating bar that never takes it
    // leaves the keys in the formula after a click on its buttons.
    if (property_dock_ && property_dock_->isFloating() &&
        !property_dock_->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        property_dock_->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
}

void CMainFrame::ShowBar(int id, bool show) {
    if (QWidget* bar = Bar(id))
        bar->setVisible(show);
}

int CMainFrame::IsBarVisible(int id) const {
    const QWidget* bar = Bar(id);
    return bar && !bar->isHidden() ? 1 : 0;
}

bool CMainFrame::SendCommand(int id) {
    // The current tool first, through the controller manager.
    if (ZcControllerManager::GetInstance()->OnCommand(uint32_t(id)))
        return true;
    // Then the document: the import of a part file.
    if (id == kImportCommand && document) {
        std::string msg;
        document->OnImport(
            [this](const zm_import_request& r) {
                const QString path = QFileDialog::getOpenFileName(this, QString::fromStdString(r.title), QString(),
                                                                  QString::fromUtf8("*.zqe"));
                return std::filesystem::path(path.toStdString());
            },
            msg);
        if (!msg.empty())
            zv_show_message(msg);
        return true;
    }
    return false;
}

bool CMainFrame::UpdateCommand(int id, ZcCmdUI& ui) {
    if (ZcControllerManager::GetInstance()->OnUpdateCmdUI(uint32_t(id), &ui))
        return true;
    // Paste stays disabled unless a tool enables it.
    if (id == kImportCommand && document) {
        ui.Enable(true);
        return true;
    }
    return false;
}

void CMainFrame::SetStatusPrompt(int string_id) {
    if (status_)
        status_->showMessage(QString::fromStdString(zv_prompt_text(std::string(zv_string(string_id)))));
}

void CMainFrame::OnInitMenu(QMenu& menu) {
    for (QAction* a : menu.actions()) {
        if (a->data().isValid() && a->data().toInt() == 32813) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (a->menu() && a->text() == QString::fromUtf8("公式集"))
            zs_build_formula_collection_menu(*a->menu(), GetCurrentSchoolType());
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    OnClose();
    QMainWindow::closeEvent(event);
}

void CMainFrame::OnClose() {
    // The bars' state goes into the module's profile (nothing reads it back).
    static const char* digits = "0123456789ABCDEF";
    const QByteArray state = saveState();
    std::string hex;
    hex.reserve(size_t(state.size()) * 2);
    for (const char c : state) {
        hex.push_back(digits[(unsigned char)c >> 4]);
        hex.push_back(digits[(unsigned char)c & 15]);
    }
    const std::filesystem::path profile = zs_module_profile();
    std::string msg;
    std::error_code ec;
    if (!profile.empty()) {
        std::filesystem::create_directories(profile.parent_path(), ec);
        if (profile_write_string(profile, "Window", "ZentrelBars", hex, msg) != 0)
            fprintf(stderr, "Zentrel: %s\n", msg.c_str());
    }
    ZmModelManager::GetInstance()->DeleteAllObjects();
    ZcControllerManager::GetInstance()->ClearControllers();
    ZcControllerManager::GetInstance()->GetSelection()->Clear();
}

CActiveXDocTemplate::CActiveXDocTemplate() = default;

CActiveXDocTemplate::~CActiveXDocTemplate() {
    if (services_)
        services_->Uninstall();
    services_.reset();
    document_.reset();
}

CMainFrame* CActiveXDocTemplate::CreateNewFrame() {
    auto* frame = new CMainFrame(m_pParentWnd);
    frame->add_palettes = add_palettes;
    if (!frame->Create()) {
        delete frame;
        return nullptr;
    }
    return frame;
}

CMainFrame* CActiveXDocTemplate::CreateDocViewFrame(QWidget* parent) {
    m_pParentWnd = parent;
    m_pFrameWnd = nullptr;
    document_ = std::make_unique<ZmControlDocument>();
    CMainFrame* frame = CreateNewFrame();
    if (!frame) {
        document_.reset();
        return nullptr;
    }
    m_pFrameWnd = frame;
    frame->document = document_.get();
    view_ = new ZvView(*ZvViewManager::GetInstance(), document_.get(), frame);
    view_->SetFontEngine(&fonts_);
    view_->status_prompt = [frame](int id) { frame->SetStatusPrompt(id); };
    frame->setCentralWidget(view_);
    services_ = std::make_unique<zv_view_services>(*view_);
    services_->SetBar(kFrameFormatBar, frame->FormatBar());
    services_->SetBar(kFrameEditBar, frame->Bar(kFrameEditBar));
    services_->SetBar(kFramePropertyBar, frame->Bar(kFramePropertyBar));
    services_->Install();
    if (!OpenDocumentFile("", true))
        return nullptr;
    frame->show();
    return frame;
}

ZmControlDocument* CActiveXDocTemplate::OpenDocumentFile(const std::string& path, bool verify_exists) {
    SaveDocumentFile();
    m_docFile = path;
    std::string open = path;
    if (verify_exists) {
        std::error_code ec;
        if (open.empty() || !std::filesystem::exists(open, ec) || std::filesystem::is_directory(open, ec))
            open.clear();
    }
    if (!document_)
        return nullptr;
    if (open.empty()) {
        document_->OnNewDocument();
        document_->OnInitialUpdate();
        if (view_)
            view_->OnInitialUpdate();
        return document_.get();
    }
    std::string msg;
    if (!document_->OnOpenDocument(open, msg)) {
        if (!msg.empty())
            zv_show_message(msg);
        return nullptr;
    }
    return document_.get();
}

void CActiveXDocTemplate::SaveDocumentFile() {
    if (!document_)
        return;
    if (!m_docFile.empty()) {
        std::string msg;
        if (document_->DoSave(m_docFile, msg) != 0 && !msg.empty())
            zv_show_message(msg);
    } else {
        document_->SetModifiedFlag(false);
    }
}

CActiveXDocControl::CActiveXDocControl(QWidget* parent) : QWidget(parent) {
    // The module's templates are set up by the first control only.
    templates_set_up_ = true;
}

CActiveXDocControl::~CActiveXDocControl() {
    OnDestroy();
}

bool CActiveXDocControl::OnCreate() {
    if (m_pFrameWnd || !m_pDocTemplate)
        return m_pFrameWnd != nullptr;
    m_pFrameWnd = m_pDocTemplate->CreateDocViewFrame(this);
    if (!m_pFrameWnd)
        return false;
    if (!main_window_)
        main_window_ = m_pFrameWnd;
    m_pFrameWnd->setGeometry(rect());
    timer_.start(300, this);
    return true;
}

void CActiveXDocControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_pFrameWnd)
        m_pFrameWnd->setGeometry(rect());
}

void CActiveXDocControl::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId()) {
        OnTimer();
        return;
    }
    QWidget::timerEvent(event);
}

void CActiveXDocControl::OnDestroy() {
    timer_.stop();
    if (main_window_ == m_pFrameWnd)
        main_window_ = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->SaveDocumentFile();
}
