/*
 * Adapts VueConcordance to the line-based accessibility interface AccesLignes. Each override
 * forwards to the view, converting between the view's Curseur and AccesLignes::Place, which both
 * carry a line and a column, through the two helpers below.
 */
#include "concordance/AccesConcordance.h"

namespace morvix::ui {

namespace {

AccesLignes::Place place(VueConcordance::Curseur c) { return {c.ligne, c.colonne}; }
VueConcordance::Curseur curseur(AccesLignes::Place p) { return {p.ligne, p.colonne}; }

} // namespace

AccesConcordance::AccesConcordance(VueConcordance *vue) : AccesLignes(vue) {}

// Passes both the view type and this class to AccesLignes::Installe, which performs the
// registration.
void AccesConcordance::Installe() { AccesLignes::Installe<VueConcordance, AccesConcordance>(); }

// widget() is the view given to the constructor, so the static_cast matches the real type.
VueConcordance *AccesConcordance::vue() const { return static_cast<VueConcordance *>(widget()); }

int32_t AccesConcordance::premiereLigne() const { return vue()->PremiereLigneVisible(); }

int32_t AccesConcordance::nbLignes() const { return vue()->NbLignesVisibles(); }

QString AccesConcordance::texteLigne(int32_t ligne) const { return vue()->TexteLigne(ligne); }

AccesLignes::Place AccesConcordance::debutSelection() const {
    return place(vue()->DebutSelection());
}

AccesLignes::Place AccesConcordance::finSelection() const { return place(vue()->FinSelection()); }

void AccesConcordance::selectionne(Place debut, Place fin) {
    vue()->Selectionne(curseur(debut), curseur(fin));
}

QRect AccesConcordance::rectCaractere(Place p) const { return vue()->RectCaractere(curseur(p)); }

AccesLignes::Place AccesConcordance::placeEn(const QPoint &point) const {
    return place(vue()->CurseurEn(point));
}

} // namespace morvix::ui
