/*
 * Adapts the text view to the line-based accessibility base class. Each override forwards to the
 * view, converting the view's points (line, character) to the base's places (line, column) and
 * back.
 */
#include "report/AccesTexte.h"

namespace morvix::ui {

namespace {

// Maps field by field: ligne to ligne, caractere to colonne.
AccesLignes::Place place(VueTexte::Point p) { return {p.ligne, p.caractere}; }

} // namespace

AccesTexte::AccesTexte(VueTexte *vue) : AccesLignes(vue) {}

void AccesTexte::Installe() { AccesLignes::Installe<VueTexte, AccesTexte>(); }

VueTexte *AccesTexte::vue() const { return static_cast<VueTexte *>(widget()); }

int32_t AccesTexte::premiereLigne() const { return vue()->PremiereLigne(); }

int32_t AccesTexte::nbLignes() const { return vue()->NbLignesVisibles(); }

QString AccesTexte::texteLigne(int32_t ligne) const { return vue()->TexteLigne(ligne); }

AccesLignes::Place AccesTexte::debutSelection() const { return place(vue()->DebutSelection()); }

AccesLignes::Place AccesTexte::finSelection() const { return place(vue()->FinSelection()); }

void AccesTexte::selectionne(Place debut, Place fin) {
    vue()->Selectionne(debut.ligne, debut.colonne, fin.ligne, fin.colonne);
}

QRect AccesTexte::rectCaractere(Place p) const {
    return vue()->RectCaractere({p.ligne, p.colonne});
}

AccesLignes::Place AccesTexte::placeEn(const QPoint &point) const {
    return place(vue()->PointSous(point));
}

} // namespace morvix::ui
