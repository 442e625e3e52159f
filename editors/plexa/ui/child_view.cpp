#include "editors/plexa/ui/child_view.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/formula/input/function_controller.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/formula/formula_device.h"
#include "platform/gdi/qt/qt_font_engine.h"
#include "platform/keys/vk_keys.h"

namespace {

float g_single_line_scale = 1.0f;
bool g_single_line_computed = false;

// The boxes draw formula faces through the editors' face aliases. The
// engine is never destroyed: its fonts must not outlive the application's
// font data at exit.
gdi_qt_font_engine& box_fonts() {
    static formula_face_resolver resolver;
    static auto* fonts = new gdi_qt_font_engine(&resolver);
    return *fonts;
}

}  // namespace

// The box's drawing: a white page with the figure rendered on it, unscaled.
class ZvChildView::model : public ZvViewModel {
  public:
    explicit model(ZvChildView& box) : box_(box) {}
    void Draw(gdi_dc* dc, int) override {
        auto* figure = dynamic_cast<ZmFigure*>(box_.object_);
        if (!figure || !dc) return;
        dc->fill_rect({0, 0, kBoxWidth, kBoxHeight}, {GDI_BS_SOLID, 0xFFFFFF, 0, {}});
        figure->RenderPlain(box_.render_mode, dc);
    }

  private:
    ZvChildView& box_;
};

ZvChildView::ZvChildView(QWidget* parent) : ZvChildView(parent, ZvViewManager::GetInstance()->SaveViewHooks()) {}

ZvChildView::ZvChildView(QWidget* parent, ZvViewManager::view_hooks previous)
    : ZvView(*ZvViewManager::GetInstance(), nullptr, parent), model_(std::make_unique<model>(*this)) {
    // A new box does not take over from the view that was active, nor its
    // cursors: it becomes active when it is clicked.
    ZvViewManager::GetInstance()->RestoreViewHooks(std::move(previous));
    SetModel(model_.get());
    SetFontEngine(&box_fonts());
    SetScaledScrollSizes(GDI_MM_HIMETRIC, kBoxWidth, kBoxHeight);
    SetViewScale(1.0f);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) {
        db->AddReceiver(this);
        registered_ = true;
    }
}

ZvChildView::~ZvChildView() {
    if (registered_)
        if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->RemoveReceiver(this);
    ZvViewManager* views = ZvViewManager::GetInstance();
    if (views->GetActiveView() == this) views->SetActiveView(nullptr);
    SetModel(nullptr);
}

void ZvChildView::SetObject(ZmObject* object) {
    object_ = object;
    InvalidateAll();
}

void ZvChildView::OnObjectChanged(ZmObject* o) {
    if (o && o == object_) InvalidateAll();
}

void ZvChildView::OnObjectRemoved(ZmObject* o) {
    if (o && o == object_) InvalidateAll();
}

void ZvChildView::FocusBox(ZvChildView* box) {
    if (!box) return;
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    auto* tool = dynamic_cast<ZcEditFunctionController*>(tools->GetCurrentController());
    if (!tool) return;
    tool->Deactivate();
    tools->GetSelection()->SetCurrentNumericString(dynamic_cast<ZmNumericString*>(box->object_));
    ZvViewManager::GetInstance()->SetActiveView(box);
    tool->Activate();
    box->setFocus(Qt::OtherFocusReason);
}

void ZvChildView::mousePressEvent(QMouseEvent* e) {
    if (ZvViewManager::GetInstance()->GetActiveView() != this) FocusBox(this);
    ZvView::mousePressEvent(e);
}

void ZvChildView::focusInEvent(QFocusEvent* e) {
    // The box that gets the focus is the one typed into.
    if (ZvViewManager::GetInstance()->GetActiveView() != this) FocusBox(this);
    ZvView::focusInEvent(e);
}

bool ZvChildView::event(QEvent* e) {
    // Tab would move the dialog's focus before the key reaches the box.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            if (focus_next) focus_next();
            return true;
        }
    }
    return ZvView::event(e);
}

void ZvChildView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Delete:
            // The tool deletes what the caret stands on.
            ZcControllerManager::GetInstance()->OnCommand(32772);
            ZvView::keyPressEvent(e);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focus_next) {
                focus_next();
                return;
            }
            ZvView::keyPressEvent(e);
            return;
        default: ZvView::keyPressEvent(e); return;
    }
}

ZvChildView* CreateFormulaBoxInPlace(QWidget* control, ZmObject* object) {
    if (!control) return nullptr;
    control->hide();
    auto* box = new ZvChildView(control->parentWidget());
    box->setGeometry(control->geometry());
    box->SetViewScale(GetSingleLineScale());
    box->SetObject(object);
    box->show();
    return box;
}

void ComputeSingleLineScale() {
    if (g_single_line_computed) return;
    g_single_line_computed = true;
    // A hidden dialog with one edit field of the dialogs' font, and a
    // formula of one line in a box in its place.
    QDialog dialog;
    dialog.setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    layout->addWidget(edit);
    dialog.ensurePolished();
    edit->resize(edit->sizeHint());
    const int field = edit->sizeHint().height();
    auto* s = static_cast<ZmFunctionNumericString*>(zm_factory().CreateFigure(ZmFunctionNumericString::kTypeId));
    if (!s) return;
    s->kind = 9;
    s->mode = 0;
    s->SetPosition({0, 0});
    s->UpdateLayout();
    {
        ZvChildView box(&dialog);
        box.setGeometry(edit->geometry());
        box.SetObject(s);
        const gdi_rect r = s->BoundingRect();
        std::unique_ptr<gdi_dc> dc = box.ClientDC();
        gdi_point v[2] = {{0, 0}, {0, r.bottom - r.top}};
        if (dc) dc->lp_to_dp(v);
        const double h = std::abs(double(v[1].y - v[0].y));
        if (h > 0) g_single_line_scale = float((field - 4) / h);
    }
    delete s;
}

float GetSingleLineScale() {
    return g_single_line_scale;
}

float GetSingleLineListScale() {
    return g_single_line_scale * 0.75f;
}
