// What the function graphs ask of the editor's window: message boxes, and
// the progress dialog under which an implicit curve or a line equation is
// swept in a worker thread ("陰関数", "グラフデータを作成しています。", a bar,
// "キャンセル"). The window implements zm_graph_host; without a window the
// headless host below runs every sweep to its end.
//
// The worker and the dialog meet in a zm_sweep_link. The worker waits until
// the dialog shows (or the sweep is given up), may change the caption,
// reports its progress once per column and waits until the dialog has taken
// the report, posts its messages and its end code (1 done, 2 failure). The
// dialog takes the reports in order on the user-interface thread and ends
// with the end code, or with 2 when the teacher cancels. The graph then gives
// the sweep up (an atomic flag that the worker tests before every column and
// every cell, which also releases a worker that waits), joins the worker and
// only then reads its records; messages the dialog did not show reach the
// host after the join.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class zm_sweep_link {
  public:
    struct event {
        enum kind_t { caption, progress, message, end } kind = end;
        int value = 0;
        std::string text;
    };

    // ---- the worker's side ----
    // Waits until the dialog shows; false when the sweep was given up first.
    bool WaitShown();
    bool Aborted() const { return abort_.load(std::memory_order_acquire); }
    void SetCaption(const std::string& text) { Post({event::caption, 0, text}); }
    // Waits until the dialog took the position (or the sweep was given up).
    void Progress(int position);
    void Message(const std::string& text) { Post({event::message, 0, text}); }
    void End(int code) { Post({event::end, code, {}}); }

    // ---- the dialog's side ----
    void Shown();
    // Releases the report taken before, then waits for the next event.
    event Take();
    // Gives the sweep up and releases a waiting worker.
    void Abort();
    // The messages still queued (after the join).
    std::vector<std::string> TakeMessages();
    // Called on the worker's thread whenever an event is queued, so that a
    // window can wake its dialog.
    void SetWakeup(std::function<void()> wakeup) { wakeup_ = std::move(wakeup); }

  private:
    void Post(event e);
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<event> queue_;
    bool shown_ = false;
    // Reports posted and reports released, for the synchronous progress.
    uint64_t sent_ = 0;
    uint64_t released_ = 0;
    uint64_t taken_ = 0;
    std::atomic<bool> abort_{false};
    std::function<void()> wakeup_;
};

class zm_graph_host {
  public:
    virtual ~zm_graph_host() = default;
    // A message box with an OK button, on the user-interface thread.
    virtual void ShowMessage(const std::string& text) = 0;
    // Shows the modal progress dialog with the text and a bar of the steps,
    // serves the link until the worker's end code or the teacher's cancel
    // (2), and answers that code.
    virtual int RunProgress(const std::string& text, int steps, zm_sweep_link& link) = 0;
};

// The host without windows: every sweep runs to its end unless a column is
// given at which it cancels; the messages, the caption and the positions
// are kept for whoever looks.
class zm_headless_graph_host : public zm_graph_host {
  public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    int RunProgress(const std::string& text, int steps, zm_sweep_link& link) override;

    int cancel_at_column = -1;
    std::vector<std::string> messages;
    std::string progress_text;
    std::string caption = "陰関数";
    int steps = 0;
    int last_position = -1;
    int runs = 0;
};

// The host in use: the window's once it set one, else a headless host.
zm_graph_host& zm_graph_ui();
void zm_set_graph_host(zm_graph_host* host);
