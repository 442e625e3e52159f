/*
 * Turns menu commands, drops and button clicks on the worksheet tree into calls of the search
 * engine's free functions, which work on model_ and q_. command_env lends them the page's state, a
 * result of 0 counts as done, and after_command then brings array, labels and widget up to date
 * before the view rebuilds. The callbacks in env_ are optional, so each is tested before its call.
 * Where a member shares its name with an engine function, the leading :: is needed, or the call
 * would resolve to the member.
 */
#include "main/search/ui/problem_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/document/print_headers.h"
#include "main/search/issue.h"
#include "main/search/result_tree.h"
#include "main/search/similar_search.h"
#include "main/search/worksheet_tree_checks.h"
#include "main/search/worksheet_tree_view.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/text/messages.h"
#include "platform/text/encoding.h"

namespace {

// The search resumes behind the inserted text, so a name that itself contains the mark is not
// expanded again in this pass. The mark must not be empty: it would match at every position and
// the loop would not end.
void replace_all(std::string& text, std::string_view mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

}  // namespace

bool AskWithPrintNames(int message, const std::vector<std::u16string>& names) {
    std::string text(message_text(message));
    // A missing name reads as empty: with one print name given, "@2" simply vanishes from the
    // text.
    auto name = [&](std::size_t i) { return i < names.size() ? ucs2_to_utf8(names[i]) : std::string(); };
    replace_all(text, "@1", name(0));
    replace_all(text, "@2", name(1));
    // The bare mark comes last: run first, it would take the "@" out of "@1" and leave the name
    // followed by a stray 1.
    replace_all(text, "@", name(0));
    return ShowMessageText(text, MSG_OK_CANCEL, message, MSG_ICON_QUESTION) == ANSWER_OK;
}

CQuestProblem::CQuestProblem(quest_state& q, QWidget* parent) : QWidget(parent), q_(q) {
    setObjectName("CQuestProblem");
    auto* layout = new QVBoxLayout(this);
    tree_ = new CMyTreeCtrl(this);
    tree_->setObjectName("worksheet");
    tree_->tree_kind = CMyTreeCtrl::KIND_WORKSHEET;
    tree_->second_mode = 0;
    tree_->set_model(&model_);
    layout->addWidget(tree_, 1);
    auto* row = new QHBoxLayout;
    similar_ = new QPushButton(QStringLiteral("類題検索"), this);
    delete_all_ = new QPushButton(QStringLiteral("全て削除"), this);
    row->addWidget(similar_);
    row->addStretch();
    row->addWidget(delete_all_);
    layout->addLayout(row);
    // Nothing is selected yet; on_current_changed and UpdateProblemTree enable the button once the
    // selected item allows a search.
    similar_->setEnabled(false);

    tree_->menu_state = [this](tree_handle item) {
        return WorksheetMenuState(q_, model_, item, [this](const std::string& id) { return ProblemExistsInDatabase(id); });
    };
    connect(tree_, &CMyTreeCtrl::checks_changed, this, &CQuestProblem::on_checks_changed);
    connect(tree_, &CMyTreeCtrl::command, this, &CQuestProblem::RunCommand);
    connect(tree_, &CMyTreeCtrl::item_dropped, this, &CQuestProblem::DropItem);
    connect(tree_, &QTreeWidget::currentItemChanged, this, &CQuestProblem::on_current_changed);
    // The lambda drops the bool that clicked carries, so SearchSimilar runs with its default
    // kTreeNone and takes the selected item.
    connect(similar_, &QPushButton::clicked, this, [this] { SearchSimilar(); });
    connect(delete_all_, &QPushButton::clicked, this, &CQuestProblem::OnDeleteAll);
}

void CQuestProblem::UpdateItemLabels() {
    // Only the style and start numbers of the callback survive: problems, print ids and numbering
    // kinds are replaced below, and stay empty where their source is null.
    item_label_env e = env_.label_style ? env_.label_style() : item_label_env{};
    e.problems = q_.env.problems;
    e.print_ids.clear();
    if (env_.prints)
        for (int32_t i = 0; i < env_.prints->count; ++i) e.print_ids.push_back(env_.prints->records[std::size_t(i)].print_id);
    e.numbering_kinds.clear();
    if (PrintHeaderSet* h = env_.headers ? env_.headers() : nullptr)
        for (const PrintHeader& t : h->titles) e.numbering_kinds.push_back(t.resetDaimon);
    ::UpdateItemLabels(model_, e);
}

void CQuestProblem::UpdateProblemTree(int saveTree) {
    ::UpdateProblemTree(q_, model_);
    // Labels come before store_tree, so the stored tree carries the numbers of the new order.
    UpdateItemLabels();
    if (saveTree && env_.store_tree) env_.store_tree(model_);
    RestoreTreeState();
    similar_->setEnabled(CanSearchSimilar(model_, tree_->selected_handle()) != 0);
}

void CQuestProblem::RebuildFromDocument(const std::string& document) {
    worksheet_rebuild_env e;
    if (env_.style) e.style = env_.style();
    e.worksheet = &model_;
    if (env_.prints)
        for (int32_t i = 0; i < env_.prints->count; ++i) {
            const PrintRecord& r = env_.prints->records[std::size_t(i)];
            e.prints.emplace_back(r.print_id, utf8_to_ucs2(sjis_to_utf8(r.print_name)).value_or(u""));
        }
    e.uncheck_result = [this](const std::string& id, int32_t sub) {
        if (uncheck_result) uncheck_result(id, sub, false);
    };
    e.update_labels = [this](worksheet_tree&) { UpdateItemLabels(); };
    ::RebuildFromDocument(rebuild_, q_, e, document);
    UpdateProblemTree(1);
}

void CQuestProblem::RestoreTree(const CTreeRec& record) {
    if (!q_.env.problems) return;
    tree_fill_env fill{*q_.env.problems};
    record.FillTree(model_, fill);
    ClearMarks(q_);
    // The 0 keeps the tree from being stored again, as it has just come out of a record.
    UpdateProblemTree(0);
    emit marks_changed();
}

void CQuestProblem::RebuildWorksheetTree() {
    worksheet_view_env v;
    v.worksheet = &model_;
    v.problems = q_.env.problems;
    v.prints = env_.prints;
    v.print_states = &rebuild_.print_states;
    v.update_labels = [this](worksheet_tree&) { UpdateItemLabels(); };
    // Without a print table the tree keeps its shape, and only array, labels and widget are
    // updated.
    if (env_.prints) ::RebuildWorksheetTree(v);
    UpdateProblemTree(1);
}

// Built afresh for each command, because the header set and the document are fetched through
// callbacks at this moment. It points at model_ and captures this, so it must not outlive the
// page.
tree_command_env CQuestProblem::command_env() {
    tree_command_env e;
    e.worksheet = &model_;
    e.problems = q_.env.problems;
    e.prints = env_.prints;
    e.headers = env_.headers ? env_.headers() : nullptr;
    e.process_folder = env_.process_folder;
    e.print_env.work_folder = env_.process_folder;
    e.print_env.show_message = [](const std::string& text) { ShowMessageText(text); };
    e.ask = AskWithPrintNames;
    // 全て削除 asks for every tick of the result tree with an empty id.
    e.uncheck_result = [this](const std::string& id, int32_t sub) {
        if (uncheck_result) uncheck_result(id, sub, id.empty());
    };
    if (env_.document) e.document = env_.document();
    return e;
}

// After a command: the tree from the print indexes when prints changed,
// the labels and the array, then the view's rebuild.
void CQuestProblem::after_command(const tree_command_env& e) {
    // The flags are read from the environment the command ran with, so callers must pass that same
    // object and not a new one.
    if (e.tree_refresh || e.print_list_changed)
        RebuildWorksheetTree();
    else
        UpdateProblemTree(1);
    if (env_.current_problem) env_.current_problem(tree_->selected_handle() == kTreeNone ? -1 : model_.GetItemData(tree_->selected_handle()));
    if (env_.rebuild_view) env_.rebuild_view();
}

void CQuestProblem::RunCommand(int id, tree_handle item) {
    if (!model_.IsItem(item)) return;
    tree_command_env e = command_env();
    int done = -1;
    switch (id) {
    case CMD_TREE_MOVE_UP: done = MoveProblemUp(e, item); break;
    case CMD_TREE_MOVE_DOWN: done = MoveProblemDown(e, item); break;
    case CMD_TREE_DELETE: done = DeleteTreeItem(e, item); break;
    case CMD_TREE_RELEASE_BREAK: done = ReleasePrintBreak(e, item); break;
    case CMD_TREE_SIMILAR: SearchSimilar(item); return;
    case CMD_TREE_PROBLEM_PROPERTIES: {
        const tree_handle parent = model_.GetParentItem(item);
        int32_t code = -1;
        // A parent with data of 0 or more means the item is a sub-question, and the parent's
        // problem is opened. An item of 7 under a parent of 5 gives 5; under a print, whose data
        // is negative, it gives 7. The root has no parent and stays at -1.
        if (parent != kTreeNone) code = model_.GetItemData(parent) >= 0 ? model_.GetItemData(parent) : model_.GetItemData(item);
        if (code < 0) code = -1;
        if (env_.current_problem) env_.current_problem(code);
        if (env_.open_properties && code >= 0) env_.open_properties(code);
        return;
    }
    case CMD_TREE_PRINT_PROPERTIES: {
        const int32_t data = model_.GetItemData(item);
        if (is_print_node_data(data) && env_.open_print_properties) env_.open_print_properties(print_id_of_node(data));
        return;
    }
    default: return;  // the print's templates are not offered
    }
    // Any result but 0, such as after Cancel in a question, leaves the document and the view as
    // they are.
    if (done != 0) return;
    after_command(e);
    if (id == CMD_TREE_DELETE) emit all_deleted();
}

void CQuestProblem::DropItem(tree_handle source, tree_handle target) {
    tree_command_env e = command_env();
    if (::DropItem(e, source, target) != 0) return;
    after_command(e);
}

void CQuestProblem::OnDeleteAll() {
    tree_command_env e = command_env();
    if (::DeleteAllProblems(e) != 0) return;
    after_command(e);
    emit all_deleted();
}

void CQuestProblem::SearchSimilar(tree_handle item) {
    if (item == kTreeNone) item = tree_->selected_handle();
    if (!model_.IsItem(item)) {
        ShowMessage(32);
        return;
    }
    const int32_t data = model_.GetItemData(item);
    // The sign is tested first: a print's negative data must not reach the cast to size_t, where
    // it would become a huge index.
    if (data < 0 || !q_.env.problems || std::size_t(problem_code_entry(data)) >= q_.env.problems->entries.size()) {
        ShowMessage(32);
        return;
    }
    const int shown = ::SearchSimilar(q_, q_.env.problems->entries[std::size_t(problem_code_entry(data))]);
    if (shown == 33) {
        ShowMessage(33);
        return;
    }
    // The new results get their worksheet marks before the signal, because the result page shows
    // them when it arrives.
    MarkWorksheetProblems(q_, model_);
    emit similar_searched();
}

int CQuestProblem::RefreshItemImages() {
    ::RefreshItemImages(q_, model_);
    tree_->Refresh();
    return 0;
}

int CQuestProblem::RefreshChecks() {
    ::RefreshChecks(model_);
    tree_->Refresh();
    return 0;
}

void CQuestProblem::RestoreTreeState() {
    // A rebuild may have removed the remembered item, hence the IsItem test. A selection that
    // still exists is not overridden.
    if (model_.IsItem(remembered_) && tree_->selected_handle() == kTreeNone) tree_->select_handle(remembered_);
    tree_->Refresh();
}

int CQuestProblem::HasProblemAtCaret() const {
    const tree_handle h = tree_->selected_handle();
    return model_.IsItem(h) && model_.GetItemData(h) >= 0 ? 1 : 0;
}

bool CQuestProblem::ProblemExistsInDatabase(const std::string& id) {
    // The engine reports through this out parameter; 0 means there is nothing to show.
    int message = 0;
    const bool found = ::ProblemExistsInDatabase(q_, id, message);
    if (message) ShowMessage(message);
    return found;
}

void CQuestProblem::on_checks_changed(tree_handle) {
    // In any other mode the array and the stored tree stay untouched, but the view is still
    // rebuilt.
    if (tree_->second_mode == 0) UpdateProblemTree(1);
    if (env_.rebuild_view) env_.rebuild_view();
}

void CQuestProblem::on_current_changed() {
    const tree_handle h = tree_->selected_handle();
    // Losing the selection does not clear the memory; RestoreTreeState needs the old handle
    // exactly then.
    if (h != kTreeNone) remembered_ = h;
    if (!model_.IsItem(h)) return;
    const int32_t data = model_.GetItemData(h);
    const tree_handle parent = model_.GetParentItem(h);
    if (data >= 0) {
        // As in the properties command, a sub-question reports its parent's problem. Prints and
        // the root report nothing, so the view keeps the problem it had.
        const int32_t up = parent != kTreeNone ? model_.GetItemData(parent) : -1;
        if (env_.current_problem) env_.current_problem(up >= 0 ? up : data);
    }
    similar_->setEnabled(data >= 0 && similar_search_allowed(q_, model_, h));
}
