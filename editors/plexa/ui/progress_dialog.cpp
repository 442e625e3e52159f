/*
 * Runs a job on a worker thread while the user-interface thread sits in a modal dialog's event
 * loop. The worker's position, caption and end code travel as queued calls, so the widgets and
 * ended_ are touched on the dialog's thread alone. Only shown_ and loop_over_ are shared directly,
 * under mutex_, for WaitShown.
 */
#include "editors/plexa/ui/progress_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <thread>

#include "editors/tools/core/editor_messages.h"

ZvProgressDialog::ZvProgressDialog(const std::string& message, int range, QWidget* parent)
    : QDialog(parent),
      text_(message),
      range_(range),
      message_(new QLabel(QString::fromUtf8("スタティック"), this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QString::fromUtf8("キャンセル"), this)) {
    setWindowTitle(QString::fromUtf8("陰関数"));
    setModal(true);
    // The controls' ids, as the editors' pages keep them.
    message_->setProperty("control_id", kMessageId);
    bar_->setProperty("control_id", kBarId);
    cancel_->setProperty("control_id", 2);
    bar_->setTextVisible(false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(message_);
    column->addWidget(bar_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel_);
    column->addLayout(row);
    connect(cancel_, &QPushButton::clicked, this, [this] { End(2); });
    OnInitDialog();
}

void ZvProgressDialog::OnInitDialog() {
    message_->setText(QString::fromStdString(text_));
    // A negative range becomes 0; Qt draws a bar of 0 to 0 as a busy indicator.
    bar_->setRange(0, std::max(0, range_));
    bar_->setValue(0);
}

void ZvProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_ = true;
    }
    shown_changed_.notify_all();
}

void ZvProgressDialog::reject() {
    // Escape and the close box cancel, as the button does.
    End(2);
}

void ZvProgressDialog::End(int code) {
    if (ended_ || !isVisible()) return;
    // Set before done(), which emits finished: a handler that leads back here then finds the
    // dialog ended.
    ended_ = true;
    done(code);
}

int ZvProgressDialog::DoModal() {
    const int result = exec();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Wakes a worker still in WaitShown, which would otherwise sit out its limit while the
        // caller waits to join it.
        loop_over_ = true;
    }
    shown_changed_.notify_all();
    ended_ = true;
    // QDialog::Rejected is 0, the result when the loop ends without a code from End; it counts as
    // a cancel.
    return result == QDialog::Rejected ? 2 : result;
}

void ZvProgressDialog::SetPos(int position) {
    QMetaObject::invokeMethod(
        this, [this, position] { bar_->setValue(position); }, Qt::QueuedConnection);
}

int ZvProgressDialog::PostEnd(int code) {
    QMetaObject::invokeMethod(
        this, [this, code] { End(code); }, Qt::QueuedConnection);
    return 1;
}

void ZvProgressDialog::PostCaption(const std::string& caption) {
    // The text is copied into the queued call, since the caller's string may be gone when it runs.
    QMetaObject::invokeMethod(
        this, [this, text = QString::fromStdString(caption)] { setWindowTitle(text); }, Qt::QueuedConnection);
}

bool ZvProgressDialog::WaitShown(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping too, so a dialog already shown or over returns at
    // once.
    shown_changed_.wait_for(lock, limit, [this] { return shown_ || loop_over_; });
    return shown_ && !loop_over_;
}

void zv_progress_job::Fail(std::string message) {
    // Stored without a lock: the other thread reads it only after join().
    failure_ = std::move(message);
    dialog_.PostEnd(2);
}

int zv_run_with_progress(ZvProgressDialog& dialog, std::atomic<bool>& abort,
                         const std::function<void(zv_progress_job&)>& work) {
    // Cleared before the thread starts, or a flag left from an earlier run would stop the new job.
    abort.store(false);
    zv_progress_job job(dialog, abort);
    std::thread worker([&job, &work] { work(job); });
    const int result = dialog.DoModal();
    if (result == 2) abort.store(true);
    // The worker holds references to job and work, so it must end before this function returns.
    worker.join();
    if (!job.FailureText().empty()) zv_show_message(job.FailureText());
    return result;
}
