/*
 * Shows a 38 by 38 label whose picture and hint follow the current group of the queue. A group or
 * text dropped on it is only passed on through signals, so the queue is left to whoever handles
 * them. A drag started from it carries the current group's codes. Its menu, opened by right-click
 * or from the keyboard, lists the queue and makes an item current. Actualise must run after each
 * change of the queue, as ElemMenuClick does.
 */
#include "mainwindow/ConteneurGroupes.h"

#include "Texte.h"
#include "Traduction.h"
#include "groups/TgenQueue.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Glyphes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace morvix::ui {

ConteneurGroupes::ConteneurGroupes(TgenQueue &queue, QWidget *parent)
    : QLabel(parent), m_queue(queue), m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("Container"));
    m_menu->setObjectName(QStringLiteral("PMnuQueue"));
    setFixedSize(38, 38);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    // A control for the keyboard and screen readers too: named, reached by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Sets the picture and hint for the queue's state at construction.
    Actualise();
}

void ConteneurGroupes::Actualise() {
    const bool plein = m_queue.CurrentTgen() != nullptr;
    setPixmap(IconeGlyphe(plein ? Glyphe::ConteneurPlein : Glyphe::Conteneur).pixmap(32, 32));
    // The hint is the current group's name, converted with DeCp1252, or the word for empty; the
    // accessible name repeats it.
    setToolTip(plein ? DeCp1252(m_queue.CurrentTgen()->Nom) : Tr("Vide"));
    setAccessibleName(Tr("Conteneur de groupes : ") + toolTip());
}

QMenu *ConteneurGroupes::PMnuQueuePopup() {
    // The menu is cleared and rebuilt on each opening, so it always matches the queue. Each action
    // captures its position by value.
    m_menu->clear();
    const int32_t courant = m_queue.IndexCourant();
    for (size_t i = 0; i < m_queue.size(); ++i) {
        QAction *action = m_menu->addAction(DeCp1252(m_queue[i].Nom));
        action->setCheckable(true);
        // A negative current index leaves no item checked.
        action->setChecked(static_cast<int32_t>(i) == courant);
        connect(action, &QAction::triggered, this,
                [this, i] { ElemMenuClick(static_cast<int>(i)); });
    }
    return m_menu;
}

void ConteneurGroupes::ElemMenuClick(int index) {
    // A negative index is refused before the cast to size_t. When Choisit fails, the picture is
    // not refreshed.
    if (index >= 0 && m_queue.Choisit(static_cast<size_t>(index))) {
        Actualise();
    }
}

TgenDrag ConteneurGroupes::ContainerStartDrag() const { return m_queue.DragCourant(); }

bool ConteneurGroupes::Accepte(const QMimeData *data) const {
    if (const TTgenDragObject *drag = GroupeDeplace(data)) {
        // A group dragged out of this same container is refused, so it cannot be dropped back on
        // itself.
        return drag->Source() != this;
    }
    return !data->hasFormat(QString::fromLatin1(kFormatMorvix)) && data->hasText();
}

void ConteneurGroupes::dragEnterEvent(QDragEnterEvent *event) {
    if (Accepte(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ConteneurGroupes::dragMoveEvent(QDragMoveEvent *event) {
    if (Accepte(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

bool ConteneurGroupes::Depose(const QMimeData *data) {
    if (!Accepte(data)) {
        return false;
    }
    if (const TTgenDragObject *drag = GroupeDeplace(data)) {
        // The container emits signals only; whoever handles them decides what happens to the
        // queue.
        Q_EMIT GroupeDepose(drag->Contenu());
    } else {
        Q_EMIT TexteDepose(data->text());
    }
    return true;
}

void ConteneurGroupes::dropEvent(QDropEvent *event) {
    if (Depose(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ConteneurGroupes::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // Only a left press records where a drag may start.
        m_depart = event->position().toPoint();
    }
    QLabel::mousePressEvent(event);
}

void ConteneurGroupes::mouseMoveEvent(QMouseEvent *event) {
    // As with the drag button, a move must reach startDragDistance in Manhattan length before a
    // drag starts.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_depart).manhattanLength() <
            QApplication::startDragDistance()) {
        return;
    }
    const TgenDrag contenu = ContainerStartDrag();
    // With no current group there are no codes, so no drag starts.
    if (contenu.codes.empty()) {
        return;
    }
    auto *objet = new TTgenDragObject(this, contenu.nom, contenu.couleur,
                                      static_cast<int32_t>(contenu.codes.size()));
    objet->Codes = contenu.codes;
    auto *drag = new QDrag(this);
    drag->setMimeData(objet);
    drag->setPixmap(pixmap());
    drag->exec(Qt::CopyAction);
}

void ConteneurGroupes::contextMenuEvent(QContextMenuEvent *event) {
    PMnuQueuePopup()->popup(event->globalPos());
}

void ConteneurGroupes::keyPressEvent(QKeyEvent *event) {
    const int k = event->key();
    if (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Menu) {
        // The menu opens at the container's bottom-left corner, since a key press has no pointer
        // position.
        PMnuQueuePopup()->popup(mapToGlobal(QPoint(0, height())));
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace morvix::ui
