// A label of one line, cut at its end with an ellipsis when the window is too narrow for
// it; text() keeps the whole text (screen readers and report pages read it) and the
// tooltip is the caller's.
#pragma once

#include <QLabel>

namespace morvix::ui {

class LibelleElide : public QLabel {
    Q_OBJECT
  public:
    explicit LibelleElide(QWidget *parent = nullptr);

    // The text as drawn at the label's width.
    QString TexteAffiche() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace morvix::ui
