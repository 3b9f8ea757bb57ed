// The computation of one window on the job runner, kept up to date: asking for a new one
// while one runs cancels the running one and starts again once it has stopped, and the
// result of a run cancelled or overtaken so is not shown as current.
#pragma once

#include "ExecuteurTaches.h"

#include <functional>
#include <memory>
#include <utility>

class QObject;

namespace morvix::ui {

class CalculRelance {
  public:
    // How a run ended: its result is current; the user cancelled it; a newer request
    // overtook it (the restart follows).
    enum class Issue { AJour, Annule, Depasse };

    // `relance` asks again for the computation, with the window's state at that time; runs
    // of `proprietaire` are dropped with it.
    CalculRelance(ExecuteurTaches &taches, QObject *proprietaire, std::function<void()> relance);

    bool EnCours() const { return m_enCours; }

    // When a run is under way: cancels it, to be restarted once it has stopped, and returns
    // true (the caller starts nothing). False when nothing runs.
    bool RelanceSiEnCours();

    // Runs `travail`; `fin` receives its result and how it ended, on the interface thread,
    // before the restart of an overtaken run. False, and nothing started, when the runner is
    // busy with another window's job.
    template <class R>
    bool Lance(std::function<R(const Progression &)> travail, std::function<void(R, Issue)> fin) {
        m_enCours = true;
        const bool lance = m_taches.Lance<R>(m_proprietaire, std::move(travail),
                                             [this, fin = std::move(fin)](R resultat) {
                                                 const Issue issue = termine();
                                                 fin(std::move(resultat), issue);
                                                 if (issue == Issue::Depasse) {
                                                     m_relance();
                                                 }
                                             });
        m_enCours = lance;
        return lance;
    }

  private:
    // Ends the run and says how it ended.
    Issue termine();

    ExecuteurTaches &m_taches;
    QObject *m_proprietaire;
    std::function<void()> m_relance;
    bool m_enCours = false;
    bool m_aRefaire = false;
};

} // namespace morvix::ui
