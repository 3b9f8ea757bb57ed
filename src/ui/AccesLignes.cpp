/*
 * Exposes, as one read-only text, only the lines a view has on screen. The text is those lines
 * joined by '\n', with offsets counted from the start of the first one. decalageDe and placeDe
 * turn a Place into an offset and back by walking the lines from premiereLigne, adding each line's
 * length plus one for its newline. Queries from a screen reader (text, caret, selection,
 * rectangles) go through decalageDe; the setters go through placeDe and end in the view's
 * selectionne hook.
 */
#include "AccesLignes.h"

#include <QAbstractScrollArea>
#include <QAccessible>

#include <algorithm>

namespace morvix::ui {

AccesLignes::AccesLignes(QAbstractScrollArea *vue)
    : QAccessibleWidget(vue, QAccessible::EditableText) {}

// Sends two events: a text update with empty strings, then a caret event. The caret event reads
// its position through the view's own text interface, or uses 0 when there is none.
void AccesLignes::Annonce(QWidget *vue) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleTextUpdateEvent mise(vue, 0, QString(), QString());
    QAccessible::updateAccessibility(&mise);
    QAccessibleInterface *acces = QAccessible::queryAccessibleInterface(vue);
    QAccessibleTextInterface *texte = acces != nullptr ? acces->textInterface() : nullptr;
    QAccessibleTextCursorEvent curseur(vue, texte != nullptr ? texte->cursorPosition() : 0);
    QAccessible::updateAccessibility(&curseur);
}

// The cast holds because the constructor only accepts a QAbstractScrollArea.
QAbstractScrollArea *AccesLignes::vue() const {
    return static_cast<QAbstractScrollArea *>(widget());
}

// Returns this object for the text interface, so that the text methods are found on the same
// accessible object as the widget.
void *AccesLignes::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccesLignes::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

// The value is the first line on screen, or empty when no lines are shown.
QString AccesLignes::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return nbLignes() > 0 ? texteLigne(premiereLigne()) : QString();
    }
    return QAccessibleWidget::text(t);
}

QString AccesLignes::texteVisible() const {
    QString texte;
    const int32_t haut = premiereLigne();
    const int32_t bas = haut + nbLignes();
    for (int32_t i = haut; i < bas; ++i) {
        if (i > haut) {
            texte += QLatin1Char('\n');
        }
        texte += texteLigne(i);
    }
    return texte;
}

// With lines "ab" and "cde" on screen, {haut + 1, 5} gives 3 (for "ab\n") plus its column clamped
// to 3, so 6. A place above the screen gives 0.
int AccesLignes::decalageDe(Place p) const {
    const int32_t haut = premiereLigne();
    const int32_t bas = haut + nbLignes();
    if (p.ligne < haut) {
        return 0;
    }
    int offset = 0;
    for (int32_t i = haut; i < std::min(p.ligne, bas); ++i) {
        offset += static_cast<int>(texteLigne(i).size()) + 1;
    }
    if (p.ligne >= bas) {
        // Drops the newline counted after the last line, so a place below the screen maps to the
        // text's end; it is 0 when no lines are shown.
        return std::max(0, offset - 1);
    }
    return offset + std::clamp(p.colonne, 0, static_cast<int32_t>(texteLigne(p.ligne).size()));
}

// With "ab" and "cde", offset 4 is more than 2, so it becomes 4 − 3 = 1 on the second line: {haut
// + 1, 1}. Negative offsets count as 0.
AccesLignes::Place AccesLignes::placeDe(int offset) const {
    const int32_t haut = premiereLigne();
    const int32_t bas = haut + nbLignes();
    offset = std::max(0, offset);
    for (int32_t i = haut; i < bas; ++i) {
        const int longueur = static_cast<int>(texteLigne(i).size());
        // An offset past the end lands on the last line, at its end.
        if (offset <= longueur || i == bas - 1) {
            return {i, std::min(offset, longueur)};
        }
        offset -= longueur + 1;
    }
    // Reached only when no lines are on screen.
    return {haut, 0};
}

// There is at most one selection, at index 0; any other index gives an empty range.
void AccesLignes::selection(int index, int *debut, int *fin) const {
    *debut = *fin = 0;
    if (index == 0 && selectionCount() == 1) {
        *debut = decalageDe(debutSelection());
        *fin = decalageDe(finSelection());
    }
}

int AccesLignes::selectionCount() const {
    const Place debut = debutSelection(), fin = finSelection();
    // Ends are compared both as places and as offsets, because two ends off screen can clamp to
    // the same offset; such a selection counts as none.
    if (!(debut < fin)) {
        return 0;
    }
    return decalageDe(debut) < decalageDe(fin) ? 1 : 0;
}

void AccesLignes::addSelection(int debut, int fin) { setSelection(0, debut, fin); }

// Collapses the selection onto its end, so the caret stays where it was.
void AccesLignes::removeSelection(int index) {
    if (index == 0) {
        const Place p = finSelection();
        selectionne(p, p);
    }
}

void AccesLignes::setSelection(int index, int debut, int fin) {
    if (index == 0) {
        selectionne(placeDe(debut), placeDe(fin));
    }
}

int AccesLignes::cursorPosition() const {
    const Place p = finSelection();
    const int32_t haut = premiereLigne();
    // The caret is reported only when the selection's end is on a line that is shown.
    return p.ligne >= haut && p.ligne < haut + nbLignes() ? decalageDe(p) : 0;
}

void AccesLignes::setCursorPosition(int position) {
    const Place p = placeDe(position);
    selectionne(p, p);
}

QString AccesLignes::text(int debut, int fin) const {
    const QString texte = texteVisible();
    // Out-of-range bounds are clamped, and an end before the start gives an empty string.
    debut = std::clamp(debut, 0, static_cast<int>(texte.size()));
    fin = std::clamp(fin, debut, static_cast<int>(texte.size()));
    return texte.mid(debut, fin - debut);
}

int AccesLignes::characterCount() const { return static_cast<int>(texteVisible().size()); }

// The hook's rectangle is in viewport coordinates; the interface expects screen coordinates.
QRect AccesLignes::characterRect(int offset) const {
    const QRect r = rectCaractere(placeDe(offset));
    return {vue()->viewport()->mapToGlobal(r.topLeft()), r.size()};
}

// Gives −1 for a point outside the viewport.
int AccesLignes::offsetAtPoint(const QPoint &point) const {
    const QPoint p = vue()->viewport()->mapFromGlobal(point);
    if (!vue()->viewport()->rect().contains(p)) {
        return -1;
    }
    return decalageDe(placeEn(p));
}

// Offsets are on screen already.
void AccesLignes::scrollToSubstring(int, int) {}

// No attributes are given; the run covers the whole text.
QString AccesLignes::attributes(int, int *debut, int *fin) const {
    *debut = 0;
    *fin = characterCount();
    return {};
}

} // namespace morvix::ui
