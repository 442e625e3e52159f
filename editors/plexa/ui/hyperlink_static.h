// The link of the about box: its own text, underlined and blue on the
// button face, with the hand cursor; a left click opens the text as a web
// address through the desktop's handler. Only web and mail addresses are
// opened, never through a shell, so the text cannot run anything.
#pragma once

#include <QLabel>
#include <QUrl>
#include <functional>

class ZvHyperLinkStatic : public QLabel {
  public:
    explicit ZvHyperLinkStatic(const QString& text = {}, QWidget* parent = nullptr);
    // The address the text names; invalid when it names none that opens.
    static QUrl AddressOf(const QString& text);
    // Who opens the address (the desktop's handler unless a test gives
    // another); false when it could not.
    std::function<bool(const QUrl&)> opener;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};
