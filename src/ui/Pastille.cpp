/*
 * `SetCouleur` is the one place where the colour changes, repaints and emits CouleurChangee.
 * `ChoisitCouleur` asks for a colour through the interaction functions and passes it on. A
 * left-button release inside the swatch, or Space, Return or Enter, starts that request.
 */
#include "Pastille.h"

#include "Interaction.h"
#include "Texte.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace morvix::ui {

Pastille::Pastille(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ShPastille"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void Pastille::SetCouleur(uint32_t couleur) {
    // An unchanged colour neither repaints nor emits; choosing the same colour in the dialog makes
    // ChoisitCouleur return true without any signal.
    if (couleur == m_couleur) {
        return;
    }
    m_couleur = couleur;
    update();
    Q_EMIT CouleurChangee(couleur);
}

bool Pastille::ChoisitCouleur() {
    const std::optional<QColor> choix = Interactions().choisitCouleur(this, CouleurQt(m_couleur));
    if (!choix) {
        return false;
    }
    SetCouleur(CouleurBgr(*choix));
    return true;
}

void Pastille::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), CouleurQt(m_couleur));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The focus ring is 2 pixels wide, drawn inside the black border.
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void Pastille::mouseReleaseEvent(QMouseEvent *event) {
    // Acting on the release, and only inside the swatch, lets a press dragged off the widget do
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        ChoisitCouleur();
    }
}

void Pastille::keyPressEvent(QKeyEvent *event) {
    const int k = event->key();
    if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) {
        ChoisitCouleur();
        return;
    }
    // Other keys go to QWidget so that Tab and the rest keep their usual effect.
    QWidget::keyPressEvent(event);
}

} // namespace morvix::ui
