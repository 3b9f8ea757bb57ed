/*
 * Paints the stored reason only after the normal table painting, and only while a model is set and
 * has no row: wrapped, in the placeholder colour, at the top of the viewport with an 8-pixel
 * inset.
 */
#include "TableVideExpliquee.h"

#include <QPainter>

namespace morvix::ui {

TableVideExpliquee::TableVideExpliquee(QWidget *parent) : QTableView(parent) {}

void TableVideExpliquee::SetRaisonVide(const QString &raison) {
    m_raison = raison;
    setAccessibleDescription(raison);
    // Repaints at once, so a new reason shows without waiting for a model change.
    viewport()->update();
}

void TableVideExpliquee::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    if (m_raison.isEmpty() || model() == nullptr || model()->rowCount() > 0) {
        return;
    }
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_raison);
}

} // namespace morvix::ui
