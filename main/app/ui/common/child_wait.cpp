#include "main/app/ui/common/child_wait.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/instance/child_process.h"

child_end_wait::child_end_wait(child_process& child) : child_(child) {}

child_end_wait::~child_end_wait() {
    quit();
}

void child_end_wait::check() {
    if (state_ != 0) return;
    // Reaping the program closes its descriptor: nothing may watch it then.
    if (ended_) ended_->setEnabled(false);
    int code = -1;
    state_ = child_.poll(code);
    code_ = code;
    if (state_ == 0 && ended_) ended_->setEnabled(true);
    if (state_ != 0 && loop_) loop_->quit();
}

void child_end_wait::quit() {
    if (loop_) loop_->quit();
}

int child_end_wait::run(int& exit_code) {
    state_ = 0;
    check();
    if (state_ == 0) {
        QEventLoop loop;
        loop_ = &loop;
        // The process descriptor turns readable when the program ends; a
        // system without one is asked every 20 ms instead.
        QTimer* ask = nullptr;
        if (child_.end_descriptor() >= 0) {
            ended_ = new QSocketNotifier(child_.end_descriptor(), QSocketNotifier::Read, &loop);
            connect(ended_, &QSocketNotifier::activated, this, [this] { check(); });
        } else {
            ask = new QTimer(&loop);
            connect(ask, &QTimer::timeout, this, [this] { check(); });
            ask->start(20);
        }
        loop.exec();
        delete ended_;
        ended_ = nullptr;
        delete ask;
        loop_ = nullptr;
    }
    if (state_ == 0) return 0;
    exit_code = code_;
    return state_ > 0 ? 1 : -1;
}
