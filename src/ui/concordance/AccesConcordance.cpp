#include "concordance/AccesConcordance.h"

#include <QAccessible>

#include <algorithm>

namespace morvix::ui {

namespace {

QAccessibleInterface *fabrique(const QString &, QObject *objet) {
    if (auto *vue = qobject_cast<VueConcordance *>(objet)) {
        return new AccesConcordance(vue);
    }
    return nullptr;
}

} // namespace

AccesConcordance::AccesConcordance(VueConcordance *vue)
    : QAccessibleWidget(vue, QAccessible::EditableText) {}

void AccesConcordance::Installe() {
    static const bool installee = [] {
        QAccessible::installFactory(fabrique);
        return true;
    }();
    (void)installee;
}

void AccesConcordance::Annonce(VueConcordance *vue) {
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

VueConcordance *AccesConcordance::vue() const { return static_cast<VueConcordance *>(widget()); }

void *AccesConcordance::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccesConcordance::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString AccesConcordance::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return vue()->TexteLigne(vue()->PremiereLigneVisible());
    }
    return QAccessibleWidget::text(t);
}

QString AccesConcordance::texteVisible() const {
    const VueConcordance *v = vue();
    QString texte;
    const int32_t haut = v->PremiereLigneVisible();
    for (int32_t i = haut; i < haut + v->NbLignesVisibles(); ++i) {
        if (i > haut) {
            texte += QLatin1Char('\n');
        }
        texte += v->TexteLigne(i);
    }
    return texte;
}

int AccesConcordance::decalage(VueConcordance::Curseur c) const {
    const VueConcordance *v = vue();
    const int32_t haut = v->PremiereLigneVisible();
    const int32_t bas = haut + v->NbLignesVisibles();
    if (c.ligne < haut) {
        return 0;
    }
    int offset = 0;
    for (int32_t i = haut; i < std::min(c.ligne, bas); ++i) {
        offset += static_cast<int>(v->TexteLigne(i).size()) + 1;
    }
    if (c.ligne >= bas) {
        return std::max(0, offset - 1);
    }
    return offset + std::min(c.colonne, static_cast<int32_t>(v->TexteLigne(c.ligne).size()));
}

VueConcordance::Curseur AccesConcordance::curseur(int offset) const {
    const VueConcordance *v = vue();
    const int32_t haut = v->PremiereLigneVisible();
    const int32_t bas = haut + v->NbLignesVisibles();
    VueConcordance::Curseur c{haut, 0};
    offset = std::max(0, offset);
    for (int32_t i = haut; i < bas; ++i) {
        const int longueur = static_cast<int>(v->TexteLigne(i).size());
        if (offset <= longueur || i == bas - 1) {
            return {i, std::min(offset, longueur)};
        }
        offset -= longueur + 1;
    }
    return c;
}

void AccesConcordance::selection(int index, int *debut, int *fin) const {
    *debut = *fin = 0;
    if (index == 0 && selectionCount() == 1) {
        *debut = decalage(vue()->DebutSelection());
        *fin = decalage(vue()->FinSelection());
    }
}

int AccesConcordance::selectionCount() const {
    const VueConcordance::Curseur debut = vue()->DebutSelection(), fin = vue()->FinSelection();
    if (!(debut < fin)) {
        return 0;
    }
    return decalage(debut) < decalage(fin) ? 1 : 0;
}

void AccesConcordance::addSelection(int debut, int fin) { setSelection(0, debut, fin); }

void AccesConcordance::removeSelection(int index) {
    if (index == 0) {
        const VueConcordance::Curseur c = vue()->FinSelection();
        vue()->Selectionne(c, c);
    }
}

void AccesConcordance::setSelection(int index, int debut, int fin) {
    if (index == 0) {
        vue()->Selectionne(curseur(debut), curseur(fin));
    }
}

int AccesConcordance::cursorPosition() const {
    const VueConcordance *v = vue();
    const VueConcordance::Curseur c = v->FinSelection();
    const int32_t haut = v->PremiereLigneVisible();
    return c.ligne >= haut && c.ligne < haut + v->NbLignesVisibles() ? decalage(c) : 0;
}

void AccesConcordance::setCursorPosition(int position) {
    const VueConcordance::Curseur c = curseur(position);
    vue()->Selectionne(c, c);
}

QString AccesConcordance::text(int debut, int fin) const {
    const QString texte = texteVisible();
    debut = std::clamp(debut, 0, static_cast<int>(texte.size()));
    fin = std::clamp(fin, debut, static_cast<int>(texte.size()));
    return texte.mid(debut, fin - debut);
}

int AccesConcordance::characterCount() const { return static_cast<int>(texteVisible().size()); }

QRect AccesConcordance::characterRect(int offset) const {
    const QRect r = vue()->RectCaractere(curseur(offset));
    return {vue()->viewport()->mapToGlobal(r.topLeft()), r.size()};
}

int AccesConcordance::offsetAtPoint(const QPoint &point) const {
    const QPoint p = vue()->viewport()->mapFromGlobal(point);
    if (!vue()->viewport()->rect().contains(p)) {
        return -1;
    }
    return decalage(vue()->CurseurEn(p));
}

// Offsets are on screen already.
void AccesConcordance::scrollToSubstring(int, int) {}

QString AccesConcordance::attributes(int, int *debut, int *fin) const {
    *debut = 0;
    *fin = characterCount();
    return {};
}

} // namespace morvix::ui
