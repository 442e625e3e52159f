// The program's own message boxes in a window test: while it lives, every
// message is shown in the modal box the program shows (qt_message_answerer),
// which a timer closes once it is up, with the scripted answer (else the
// first button's). Each message is recorded with what `at_box` saw while
// its box was up, so that a test sees the window as the teacher sees it
// behind the box: the event loop of the box runs, the windows paint.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "main/app/ui/common/qt_message_box.h"

class timed_message_boxes : public qt_message_answerer {
  public:
    timed_message_boxes() : previous_(set_message_answerer(this)) {}
    ~timed_message_boxes() override { set_message_answerer(previous_); }
    timed_message_boxes(const timed_message_boxes&) = delete;
    timed_message_boxes& operator=(const timed_message_boxes&) = delete;

    int answer(const shown_message& message) override {
        messages.push_back(message);
        seen.emplace_back();
        const int wanted = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.pop_front();
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, &poll, wanted] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            poll.stop();
            QApplication::processEvents();
            if (at_box) seen.back() = at_box();
            QAbstractButton* button = nullptr;
            if (wanted == ANSWER_YES) button = box->button(QMessageBox::Yes);
            if (wanted == ANSWER_NO) button = box->button(QMessageBox::No);
            if (wanted == ANSWER_CANCEL) button = box->button(QMessageBox::Cancel);
            if (!button) button = box->button(QMessageBox::Ok);
            if (!button) button = box->button(QMessageBox::Yes);
            if (button) button->click();
            else box->reject();
        });
        poll.start();
        return qt_message_answerer::answer(message);
    }
    // The numbers of the messages shown, in order.
    std::vector<int> numbers() const {
        std::vector<int> n;
        for (const shown_message& m : messages) n.push_back(m.number);
        return n;
    }
    bool shown(const std::string& text) const {
        for (const shown_message& m : messages)
            if (m.text == text) return true;
        return false;
    }

    std::vector<shown_message> messages;
    std::vector<std::string> seen;  // at_box's account, one per message
    std::deque<int> answers;
    std::function<std::string()> at_box;

  private:
    message_answerer* previous_;
};

// Runs `with` on the next modal dialog that comes up (a file or table
// dialog of a menu command), once it is shown; the dialog is then the
// function's to accept or reject.
inline void on_next_modal_dialog(std::function<void(QWidget*)> with) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, with] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || qobject_cast<QMessageBox*>(w)) return;
        poll->stop();
        poll->deleteLater();
        with(w);
    });
    poll->start();
}
