/*
 * Lists the series of the selected statistics data figure and lets the user add, change or delete
 * them. A selection change stores the selected figures, finds the data figure among them and
 * refills the list, whose rows follow the order of the figure's series, so a row number is also a
 * series index. Adding and changing both go through one run of the entry dialog, after which the
 * list is filled again. Apart from that, a receiver registered with the selection reports figures
 * one by one, and the page passes this on to the data of the charts concerned.
 */
#include "editors/plexa/ui/statistics_data_page.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "editors/figure/figure_group.h"
#include "editors/figure/statistics/statistics_graph.h"
#include "editors/plexa/statistics_rules.h"
#include "editors/plexa/ui/statistics_dialogs.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/statistics_tools.h"

namespace {

// Asks whether the manager exists before fetching it, so a page destroyed after the manager gets
// null here; callers test for it.
ZcSelection* selection() {
    return ZpSingleton<ZcControllerManager>::Exists() ? ZcControllerManager::GetInstance()->GetSelection() : nullptr;
}

// Every statistics chart a figure stands for: itself, or those inside a
// group (nested groups too), in order.
void collect_graphs(ZmObject* o, std::vector<ZmStatisticsGraph*>& out) {
    // Tested before the group case, so a chart is listed as a whole and not searched for children.
    if (auto* g = dynamic_cast<ZmStatisticsGraph*>(o)) {
        out.push_back(g);
    } else if (auto* group = dynamic_cast<ZmGroup*>(o)) {
        for (ZmObject* child : group->Children())
            collect_graphs(child, out);
    }
}

}  // namespace

std::function<int(ZvDrawStatisticsDataInputDialog&)> ZvDrawStatisticsDataDialog::run_input =
    [](ZvDrawStatisticsDataInputDialog& d) { return d.exec(); };

ZvDrawStatisticsDataDialog::ZvDrawStatisticsDataDialog() : ZvPropertyDialog(kTemplate) {}

// The selection holds a pointer to marker_, a member of this page, so it has to be taken out
// before the page goes.
ZvDrawStatisticsDataDialog::~ZvDrawStatisticsDataDialog() {
    if (registered_)
        if (ZcSelection* s = selection()) s->RemoveReceiver(&marker_);
}

bool ZvDrawStatisticsDataDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    list_ = new QListWidget(this);
    SetControlId(list_, 2581);
    list_->setMinimumHeight(160);
    list_->installEventFilter(this);
    top->addWidget(list_);
    auto* row = new QHBoxLayout;
    add_ = new QPushButton(QString::fromUtf8("追加"), this);
    change_ = new QPushButton(QString::fromUtf8("変更"), this);
    delete_ = new QPushButton(QString::fromUtf8("削除"), this);
    SetControlId(add_, 2555);
    SetControlId(change_, 2556);
    SetControlId(delete_, 2557);
    for (QPushButton* b : {add_, change_, delete_}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    top->addLayout(row);
    top->addStretch(1);
    connect(add_, &QPushButton::clicked, this, [this] { Add(); });
    connect(change_, &QPushButton::clicked, this, [this] { Change(); });
    connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Change(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    if (ZcSelection* s = selection()) {
        // Set before registering, because the receiver calls through page without testing it.
        marker_.page = this;
        s->AddReceiver(&marker_);
        registered_ = true;
    }
    UpdateButtons();
    return true;
}

int ZvDrawStatisticsDataDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcDrawStatisticsDataController*>(controller);
    if (tool_) return 1;
    // Another tool: shown as the selection wants (the bar hides a page
    // listed for both that answers 0).
    ZcSelection* s = selection();
    return s ? OnSelectionChanged(s->GetContainer()) : 0;
}

int ZvDrawStatisticsDataDialog::OnSelectionChanged(ZmGroup* group) {
    figures_.clear();
    if (group) figures_ = group->Children();
    if (!GetDataFigure()) return 0;
    FillList();
    return 1;
}

// Stricter than a cast: the type id must be exactly that of the data figure. One other figure in
// the selection gives null, which also makes OnSelectionChanged hide the page.
ZmStatisticsData* ZvDrawStatisticsDataDialog::GetDataFigure() const {
    if (figures_.empty()) return nullptr;
    for (ZmObject* o : figures_)
        if (o->GetTypeId() != ZmStatisticsData::kTypeId) return nullptr;
    return static_cast<ZmStatisticsData*>(figures_.back());
}

void ZvDrawStatisticsDataDialog::FillList() {
    if (!list_) return;
    // Read before clear, which drops the current row. After deleting row 29 of 30, the remembered
    // 29 becomes 28, the new last row.
    const int remembered = list_->currentRow();
    list_->clear();
    ZmStatisticsData* data = GetDataFigure();
    if (!data) return;
    for (ZpStatisticsData* s : data->series)
        list_->addItem(zv_from_model(s->GetName()));
    list_->setCurrentRow(zv_list_selection_after(remembered, list_->count()));
    // Called even though row changes call it too: an empty list stays at row -1 and reports no
    // change, yet the add button depends on the series count.
    UpdateButtons();
}

void ZvDrawStatisticsDataDialog::UpdateButtons() {
    if (!list_) return;
    ZmStatisticsData* data = GetDataFigure();
    add_->setEnabled(data && int(data->series.size()) < kZvMaxSeriesOnPage);
    const bool chosen = list_->currentRow() >= 0;
    change_->setEnabled(chosen);
    delete_->setEnabled(chosen);
}

// A null series means a new one. The dialog's result is not looked at, because its apply button
// can change the data before the user cancels; the list and the view are refreshed either way.
void ZvDrawStatisticsDataDialog::Run(ZpStatisticsData* series) {
    ZmStatisticsData* data = GetDataFigure();
    if (!data) return;
    ZvDrawStatisticsDataInputDialog dialog(data, kZvMaxSeriesOnPage, series, window());
    if (run_input) run_input(dialog);
    FillList();
    zc_window().invalidate_view();
}

void ZvDrawStatisticsDataDialog::Add() {
    Run(nullptr);
}

void ZvDrawStatisticsDataDialog::Change() {
    ZmStatisticsData* data = GetDataFigure();
    const int row = list_ ? list_->currentRow() : -1;
    // Also reached by a double click or Enter, which do not depend on the button being enabled, so
    // the row is checked here again.
    if (!data || row < 0 || row >= int(data->series.size())) return;
    Run(data->series[size_t(row)]);
}

void ZvDrawStatisticsDataDialog::Delete() {
    ZmStatisticsData* data = GetDataFigure();
    const int row = list_ ? list_->currentRow() : -1;
    if (!data || row < 0 || row >= int(data->series.size())) return;
    if (zv_show_message(kZvMsgDeleteSeries, ZV_MB_OKCANCEL, ZV_MB_ICONQUESTION) == ZV_ID_OK) {
        // The series is removed first and the charts are refreshed after it, so that they are
        // drawn from the remaining series.
        data->DeleteSeriesAt(row);
        data->RefreshGraphs();
        zc_window().invalidate_view();
    }
    FillList();
}

bool ZvDrawStatisticsDataDialog::eventFilter(QObject* watched, QEvent* e) {
    // Enter in the list opens the series, before the page would use it.
    if (watched == list_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Change();
            return true;
        }
    }
    return ZvPropertyDialog::eventFilter(watched, e);
}

// Selecting and deselecting take the same path through collect_graphs, so a group's charts are
// unmarked in the same way as they were marked. Update follows each change, so that the data
// figure shows its new state.
void ZvDrawStatisticsDataDialog::MarkGraphs(ZmObject* figure, bool selected) {
    std::vector<ZmStatisticsGraph*> graphs;
    collect_graphs(figure, graphs);
    for (ZmStatisticsGraph* g : graphs) {
        ZmStatisticsData* data = g->Data();
        if (!data) break;
        // A chart's own data figure is in no drawing: nothing to show.
        if (g->OwnsStatisticsData()) continue;
        if (selected) data->AddSelectedGraph(g);
        else data->RemoveSelectedGraph(g);
        data->Update();
    }
}

