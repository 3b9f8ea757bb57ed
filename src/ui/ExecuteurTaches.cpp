/*
 * Runs one job at a time on a QThread. demarre creates a fresh cancellation flag and wraps the
 * progress callbacks so that each posts a queued call to this object, then starts the thread. Its
 * queued finished signal brings control back to termine on the interface thread. termine reclaims
 * the thread, restores the gauge and the Cancel button, then calls the stored completion. m_occupe
 * refuses a second start until termine or Arrete clears it; attendFin spins a local event loop
 * until OccupeChange(false).
 */
#include "ExecuteurTaches.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

namespace morvix::ui {

ExecuteurTaches::ExecuteurTaches(QObject *parent)
    : QObject(parent), m_delaiOccupe(new QTimer(this)) {
    // Fires once per job, 500 ms after the start, unless a step stops it first.
    m_delaiOccupe->setSingleShot(true);
    m_delaiOccupe->setInterval(kDelaiOccupe);
    connect(m_delaiOccupe, &QTimer::timeout, this, &ExecuteurTaches::montreOccupe);
}

ExecuteurTaches::~ExecuteurTaches() { Arrete(); }

void ExecuteurTaches::Arrete() {
    if (m_thread != nullptr) {
        // Blocks without processing events. A queued termine arriving later finds m_thread null
        // and returns; the completion is dropped and no OccupeChange(false) is emitted.
        m_annulation->Demande();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_fin = {};
        m_occupe = false;
        m_delaiOccupe->stop();
        videGauge();
    }
}

void ExecuteurTaches::AttribGauge(QProgressBar *gauge) { m_gauge = gauge; }

void ExecuteurTaches::AttribBoutonAnnuler(QAbstractButton *bouton) {
    m_bouton = bouton;
    if (m_bouton) {
        // The button's visibility matches whether a job is running when it is attached.
        m_bouton->setVisible(m_occupe);
        connect(m_bouton, &QAbstractButton::clicked, this, &ExecuteurTaches::Annule);
    }
}

void ExecuteurTaches::AttribMessage(std::function<void(const QString &)> message) {
    m_message = std::move(message);
}

void ExecuteurTaches::Annule() {
    if (m_annulation) {
        m_annulation->Demande();
    }
}

bool ExecuteurTaches::demarre(QObject *contexte, std::function<void(const Progression &)> corps,
                              std::function<void()> fin) {
    if (m_occupe) {
        return false;
    }
    m_occupe = true;
    m_annulation = std::make_shared<Annulation>();
    m_contexte = contexte;
    m_avecContexte = contexte != nullptr;
    m_fin = std::move(fin);
    if (contexte != nullptr) {
        // Destroying the context raises the flag; termine then skips fin, because the QPointer is
        // null.
        m_detruit = connect(contexte, &QObject::destroyed, this, &ExecuteurTaches::Annule);
    }

    // Progress calls cross to the interface thread as queued calls, in the order made.
    Progression p;
    QPointer<ExecuteurTaches> moi(this);
    // Posting stops once the runner is gone (checked when posting).
    auto poste = [moi](std::function<void()> f) {
        if (moi) {
            QMetaObject::invokeMethod(moi.data(), std::move(f), Qt::QueuedConnection);
        }
    };
    // StepIt advances the gauge by 1 and StepBy2 by 2; the argument is ignored.
    p.StepIt = [this, poste](int32_t) { poste([this] { pas(1); }); };
    p.StepBy2 = [this, poste](int32_t) { poste([this] { pas(2); }); };
    p.Reset = [this, poste](int32_t) { poste([this] { remetAZero(); }); };
    p.Message = [this, poste](const std::string &texte) {
        poste([this, t = QString::fromStdString(texte)] {
            if (m_message) {
                m_message(t);
            }
        });
    };
    p.annulation = m_annulation.get();

    auto annulation = m_annulation; // kept alive by the thread as long as it runs
    m_thread = QThread::create([corps = std::move(corps), p, annulation] { corps(p); });
    // Queued, so termine runs on the interface thread after the progress calls already posted.
    connect(m_thread, &QThread::finished, this, &ExecuteurTaches::termine, Qt::QueuedConnection);
    m_focusAvant = QApplication::focusWidget();
    if (m_gauge) {
        // Saved because montreOccupe sets the range to 0..0 (busy); pas and videGauge restore it.
        m_maximumGauge = m_gauge->maximum();
    }
    m_delaiOccupe->start();
    if (m_bouton) {
        m_bouton->setVisible(true);
        m_bouton->setEnabled(true);
    }
    Q_EMIT OccupeChange(true);
    m_thread->start();
    return true;
}

void ExecuteurTaches::termine() {
    if (m_thread == nullptr) {
        return;
    }
    // The queued progress calls were posted before `finished`, so they have all been shown.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    disconnect(m_detruit);
    // Read before fin, so fin can query DerniereAnnulee.
    m_derniereAnnulee = m_annulation->Demandee();
    // Moved out and m_occupe cleared before calling it, so fin may start another job.
    std::function<void()> fin = std::move(m_fin);
    m_fin = {};
    // A job without a context always counts as alive.
    const bool contexteVivant = !m_avecContexte || !m_contexte.isNull();
    m_occupe = false;
    m_delaiOccupe->stop();
    videGauge();
    if (m_bouton) {
        // Focus goes back to the widget that held it at the start, if it is still visible.
        if (m_bouton->hasFocus()) {
            if (m_focusAvant && m_focusAvant->isVisible()) {
                m_focusAvant->setFocus(Qt::OtherFocusReason);
            } else {
                m_bouton->clearFocus();
            }
        }
        m_bouton->setVisible(false);
    }
    if (fin && contexteVivant) {
        fin();
    }
    // A job started by `fin` keeps the runner busy: it announces its own end.
    if (!m_occupe) {
        Q_EMIT OccupeChange(false);
    }
}

void ExecuteurTaches::attendFin() {
    if (!m_occupe) {
        return;
    }
    QEventLoop boucle;
    connect(this, &ExecuteurTaches::OccupeChange, &boucle, [&boucle](bool occupe) {
        if (!occupe) {
            boucle.quit();
        }
    });
    boucle.exec();
}

void ExecuteurTaches::Attend() { attendFin(); }

void ExecuteurTaches::pas(int increment) {
    m_delaiOccupe->stop();
    if (m_gauge) {
        if (m_gauge->maximum() == 0) {
            m_gauge->setRange(0, m_maximumGauge);
        }
        // Clamped: with a maximum of 100 and a value of 99, StepBy2 gives 100.
        m_gauge->setValue(std::min(m_gauge->maximum(), m_gauge->value() + increment));
    }
}

void ExecuteurTaches::montreOccupe() {
    // Turns busy only while a job runs and the gauge has not moved.
    if (m_occupe && m_gauge && m_gauge->value() <= m_gauge->minimum()) {
        m_gauge->setRange(0, 0);
    }
}

void ExecuteurTaches::videGauge() {
    if (m_gauge) {
        if (m_gauge->maximum() == 0) {
            m_gauge->setRange(0, m_maximumGauge);
        }
        m_gauge->setValue(0);
    }
}

void ExecuteurTaches::remetAZero() {
    if (m_gauge) {
        m_gauge->setValue(0);
    }
}

} // namespace morvix::ui
