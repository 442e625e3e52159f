/*
 * Passes events from a worker thread to the thread that runs the progress dialog, through a queue
 * under one mutex, and picks the host that serves them. Both sides share one condition variable,
 * so each wait tests its own condition again and notifications go to all waiters.
 */
#include "editors/figure/graphs/function_graph_host.h"

bool zm_sweep_link::WaitShown() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return shown_ || Aborted(); });
    return !Aborted();
}

void zm_sweep_link::Post(event e) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(e));
    }
    changed_.notify_all();
    // Runs after the lock is dropped, so the callback may use the link without deadlock.
    if (wakeup_) wakeup_();
}

void zm_sweep_link::Progress(int position) {
    uint64_t mine = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({event::progress, position, {}});
        mine = ++sent_;
    }
    changed_.notify_all();
    if (wakeup_) wakeup_();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return released_ >= mine || Aborted(); });
}

void zm_sweep_link::Shown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_ = true;
    }
    changed_.notify_all();
}

zm_sweep_link::event zm_sweep_link::Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A report is released only when the dialog comes back for more: with report 3 taken, taken_
    // is 3 and released_ 2; the next call sets 3 and frees the worker whose mine is 3.
    if (released_ < taken_) {
        released_ = taken_;
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return !queue_.empty(); });
    event e = std::move(queue_.front());
    queue_.pop_front();
    if (e.kind == event::progress) ++taken_;
    return e;
}

void zm_sweep_link::Abort() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, or a waiter that has just tested the flag could miss the
        // notification and sleep on.
        abort_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
}

std::vector<std::string> zm_sweep_link::TakeMessages() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const event& e : queue_)
        if (e.kind == event::message) out.push_back(e.text);
    queue_.clear();
    return out;
}

int zm_headless_graph_host::RunProgress(const std::string& text, int step_count, zm_sweep_link& link) {
    ++runs;
    progress_text = text;
    steps = step_count;
    link.Shown();
    for (;;) {
        zm_sweep_link::event e = link.Take();
        switch (e.kind) {
            case zm_sweep_link::event::caption: caption = e.text; break;
            case zm_sweep_link::event::progress:
                last_position = e.value;
                // This report stays unreleased, so the worker waits in Progress until the caller
                // aborts the link.
                if (cancel_at_column >= 0 && e.value >= cancel_at_column) return 2;
                break;
            case zm_sweep_link::event::message: messages.push_back(e.text); break;
            case zm_sweep_link::event::end: return e.value;
        }
    }
}

namespace {

zm_graph_host*& current_host() {
    static zm_graph_host* host = nullptr;
    return host;
}

}  // namespace

zm_graph_host& zm_graph_ui() {
    static zm_headless_graph_host headless;
    zm_graph_host* h = current_host();
    return h ? *h : headless;
}

void zm_set_graph_host(zm_graph_host* host) {
    // The host is not owned and must outlive its use; null restores the headless one.
    current_host() = host;
}
