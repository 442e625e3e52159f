// The modal progress dialog of a long computation (the graph data of the
// implicit functions): a message, a progress bar over 0 … range and
// "キャンセル". The computation runs on a worker thread while the dialog is
// shown; the worker reaches the dialog only by posting to it (its position,
// its caption, its end code), never by calling it, and it shows no message
// box itself: a failure text it leaves is shown by the user-interface
// thread after the dialog has closed.
//
// The dialog closes once: on the first end code posted or on Cancel (2),
// whichever comes first; a later end code finds it closed and is ignored.
// After the modal loop the abort flag is set when the dialog ended with 2,
// and the worker is always waited for before the caller goes on, so the
// dialog outlives the worker.
#pragma once

#include <QDialog>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

class ZvProgressDialog : public QDialog {
  public:
    static constexpr int kTemplateId = 159;
    static constexpr int kMessageId = 2918;
    static constexpr int kBarId = 2917;

    ZvProgressDialog(const std::string& message, int range, QWidget* parent = nullptr);

    // The message and the bar's range (the dialog's initialisation).
    void OnInitDialog();
    // Runs the dialog modally: 1 (done) or 2 (cancelled or failed), or the
    // code the worker posted.
    int DoModal();

    // ---- callable from the worker thread ----
    // Posts the bar's position.
    void SetPos(int position);
    // Posts the end code; answers 1.
    int PostEnd(int code);
    // Posts a new caption.
    void PostCaption(const std::string& caption);
    // Waits until the dialog is on the screen, at most `limit`; false when
    // it did not appear in time or its modal loop has already ended.
    bool WaitShown(std::chrono::milliseconds limit);

    QLabel* Message() const { return message_; }
    QProgressBar* Bar() const { return bar_; }
    QPushButton* CancelButton() const { return cancel_; }
    bool Ended() const { return ended_; }
    int Range() const { return range_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    void End(int code);

    std::string text_;
    int range_;
    QLabel* message_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool ended_ = false;
    std::mutex mutex_;
    std::condition_variable shown_changed_;
    bool shown_ = false;
    bool loop_over_ = false;
};

// What a worker sees of its dialog.
class zv_progress_job {
  public:
    zv_progress_job(ZvProgressDialog& dialog, const std::atomic<bool>& abort) : dialog_(dialog), abort_(abort) {}
    bool Aborted() const { return abort_.load(std::memory_order_relaxed); }
    void SetPos(int position) { dialog_.SetPos(position); }
    void SetCaption(const std::string& caption) { dialog_.PostCaption(caption); }
    // The dialog on the screen (bounded, ten seconds unless given).
    bool WaitShown(std::chrono::milliseconds limit = std::chrono::seconds(10)) { return dialog_.WaitShown(limit); }
    // The end: 1 done, 2 failed with the text the user is shown after the
    // dialog has closed.
    void Finish() { dialog_.PostEnd(1); }
    void Fail(std::string message);
    const std::string& FailureText() const { return failure_; }

  private:
    ZvProgressDialog& dialog_;
    const std::atomic<bool>& abort_;
    std::string failure_;
};

// Runs `work` on a worker thread behind the modal dialog: clears the abort
// flag, starts the worker, runs the dialog, sets the flag when it ended
// with 2, waits for the worker, then shows the worker's failure text (if
// any) as a message box. The dialog's result.
int zv_run_with_progress(ZvProgressDialog& dialog, std::atomic<bool>& abort,
                         const std::function<void(zv_progress_job&)>& work);
