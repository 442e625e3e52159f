// `CPreviewAnswerColumn`, the small picture of an answer-column block that
// the new-large-problem dialog shows beside its list: rows of answer boxes,
// each with its shaded number cell. The owner sets the rows and the layout
// (`preview()`) and calls update(); the control computes nothing about
// problems.
#pragma once

#include <QWidget>

#include "main/settings/answer_preview.h"

class CPreviewAnswerColumn : public QWidget {
    Q_OBJECT
  public:
    explicit CPreviewAnswerColumn(QWidget* parent = nullptr);
    answer_preview& preview() { return preview_; }
    // `CPreviewAnswerColumn::Reset`: no rows, redrawn.
    void Reset();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    answer_preview preview_;
};
