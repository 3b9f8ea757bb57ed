/*
 * Draws, in place of QLabel's own painting, the elided form of text() inside the contents
 * rectangle. The Ignored horizontal policy lets layouts shrink it below its text. The size hint
 * asks for the whole text, and the minimum for only the margins.
 */
#include "LibelleElide.h"

#include <QPainter>
#include <QStyle>

namespace morvix::ui {

LibelleElide::LibelleElide(QWidget *parent) : QLabel(parent) {
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString LibelleElide::TexteAffiche() const {
    // Recomputed at each call from the current contents width, so painting follows every resize.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize LibelleElide::sizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(text()) + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
}

QSize LibelleElide::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    // The minimum width is only the margins, so the label can be narrowed to nothing.
    return {m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

void LibelleElide::paintEvent(QPaintEvent *) {
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), TexteAffiche(), foregroundRole());
}

} // namespace morvix::ui
