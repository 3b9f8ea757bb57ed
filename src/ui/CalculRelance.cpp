#include "CalculRelance.h"

#include <utility>

namespace morvix::ui {

CalculRelance::CalculRelance(ExecuteurTaches &taches, QObject *proprietaire,
                             std::function<void()> relance)
    : m_taches(taches), m_proprietaire(proprietaire), m_relance(std::move(relance)) {}

bool CalculRelance::RelanceSiEnCours() {
    if (!m_enCours) {
        return false;
    }
    m_aRefaire = true;
    m_taches.Annule();
    return true;
}

CalculRelance::Issue CalculRelance::termine() {
    m_enCours = false;
    if (std::exchange(m_aRefaire, false)) {
        return Issue::Depasse;
    }
    // A run that ended after Cancel was pressed is dropped too, even when the core finished
    // it: the user asked for the previous result.
    return m_taches.DerniereAnnulee() ? Issue::Annule : Issue::AJour;
}

} // namespace morvix::ui
