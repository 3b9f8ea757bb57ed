// The main window's lemma commands: the lemmas of the open base for the dictionary and the
// form selection, and "Lemmatiser la base...", which writes the lemmatised base beside the
// base and offers to open it.
#include "mainwindow/TFenPrinc.h"

#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "dictionary/TFenDicNum.h"
#include "lemmes/BaseLemmatisee.h"
#include "lemmes/Lemmes.h"
#include "lemmes/TFenLemmatisation.h"
#include "util/SafeFiles.h"

#include <QGuiApplication>
#include <QProgressBar>

namespace morvix::ui {

namespace {

// Only the language is set; annulation and gauge are filled in by each job.
OptionsLemmes optionsDe(Langue langue) {
    OptionsLemmes o;
    o.langue = langue;
    return o;
}

} // namespace

void TFenPrinc::MontreLemmes() {
    if (m_fenDic) {
        // m_lemmes may be null, in which case the dictionary window is handed no lemmas.
        m_fenDic->AttribLemmes(m_lemmes.get());
    }
}

// Computes the lemmas once and caches them in m_lemmes. ensuite runs once they exist: at once when
// they are cached, and never when there is no base or when the job is refused, fails or is
// cancelled.
void TFenPrinc::CalculeLemmes(std::function<void()> ensuite) {
    if (!m_base) {
        return;
    }
    if (m_lemmes) {
        if (ensuite) {
            ensuite();
        }
        return;
    }
    StatusMessage(Tr("Calcul des lemmes"));
    m_gauge->setValue(0);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const charg1 *base = m_base.get();
    const OptionsLemmes options = optionsDe(m_langueLemmes);
    const bool lance = m_taches.Lance<std::shared_ptr<ResultatLemmes>>(
        this,
        [base, options](const Progression &p) {
            OptionsLemmes o = options;
            o.annulation = p.annulation;
            o.gauge = p.StepBy2;
            return std::make_shared<ResultatLemmes>(Lemmatise(*base, o));
        },
        [this, ensuite](std::shared_ptr<ResultatLemmes> r) {
            QGuiApplication::restoreOverrideCursor();
            m_gauge->setValue(0);
            StatusMessage(QString());
            // Cancellation is checked before ok(), so it is reported in the status bar rather than
            // as a warning.
            if (r->code == CodeLemmes::Annule) {
                StatusMessage(Tr("Calcul des lemmes annulé"));
                return;
            }
            if (!r->ok()) {
                Message(this, QMessageBox::Warning, Tr("Morvix3"),
                        QString::fromStdString(r->message), QMessageBox::Ok);
                return;
            }
            // Continuations such as the form selection's run only after the cache is filled and
            // the dictionary window updated.
            m_lemmes = std::shared_ptr<const Lemmatisation>(std::move(r->lemmes));
            MontreLemmes();
            if (ensuite) {
                ensuite();
            }
        });
    if (!lance) {
        QGuiApplication::restoreOverrideCursor();
        StatusMessage(Tr("Un calcul est en cours"));
    }
}

void TFenPrinc::LemmatiseBase() {
    if (!m_base) {
        return;
    }
    TFenLemmatisation dialogue(this);
    if (ExecuteDialogue(dialogue) != QDialog::Accepted) {
        return;
    }
    LanceLemmatisation(dialogue.LangueChoisie(), dialogue.Categories());
}

void TFenPrinc::LanceLemmatisation(Langue langue, std::vector<Categorie> categories) {
    const OptionsLemmes options = optionsDe(langue);
    // m_base is dereferenced without a check, so callers run this only with a base open.
    const QString chemin = DeCheminNatif(CheminBaseLemmatisee(*m_base));
    std::string raison;
    // An up-to-date lemmatised base offers a choice: Yes opens it, No falls through and rebuilds
    // it, Cancel stops.
    if (EtatBaseLemmatisee(*m_base, options, categories, raison) == EtatLemmatisee::AJour) {
        const auto reponse =
            Message(this, QMessageBox::Question, Tr("Lemmatiser la base"),
                    Tr("La base lemmatisée %1 est à jour. L'ouvrir sans la refaire ?").arg(chemin),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (reponse == QMessageBox::Cancel) {
            return;
        }
        if (reponse == QMessageBox::Yes) {
            OuvreBase(chemin);
            return;
        }
    }
    struct Resultat {
        ResultatLemmes lemmes;
        ResultatBaseLemmatisee base;
    };
    StatusMessage(Tr("Lemmatisation de la base"));
    m_gauge->setValue(0);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const charg1 *base = m_base.get();
    // Cached lemmas are reused only when they were computed in the same language; otherwise the
    // job lemmatises first.
    std::shared_ptr<const Lemmatisation> dejaLa =
        m_langueLemmes == langue ? m_lemmes : std::shared_ptr<const Lemmatisation>();
    const bool lance = m_taches.Lance<std::shared_ptr<Resultat>>(
        this,
        [base, options, categories, dejaLa](const Progression &p) {
            auto r = std::make_shared<Resultat>();
            const Lemmatisation *lemmes = dejaLa.get();
            if (!lemmes) {
                OptionsLemmes o = options;
                o.annulation = p.annulation;
                o.gauge = p.StepIt;
                r->lemmes = Lemmatise(*base, o);
                // On failure the job returns before writing, leaving base at its default.
                if (!r->lemmes.ok()) {
                    return r;
                }
                lemmes = r->lemmes.lemmes.get();
            }
            OptionsBaseLemmatisee e;
            e.categories = categories;
            e.annulation = p.annulation;
            // The trace file is written into the base's folder.
            e.tracePath = base->Dossier() + "atrace.txt";
            // Each call of the writer's gauge forwards five StepBy2 steps.
            e.gauge = [p](int32_t) {
                for (int i = 0; i < 5; ++i) {
                    p.StepBy2(0);
                }
            };
            r->base = EcritBaseLemmatisee(*base, *lemmes, e);
            return r;
        },
        [this, langue, chemin](std::shared_ptr<Resultat> r) {
            QGuiApplication::restoreOverrideCursor();
            m_gauge->setValue(0);
            StatusMessage(QString());
            if (r->lemmes.code == CodeLemmes::Annule || r->base.annule) {
                StatusMessage(Tr("Lemmatisation annulée"));
                return;
            }
            const std::string &erreur = !r->lemmes.ok() ? r->lemmes.message : r->base.message;
            if (!r->lemmes.ok() || !r->base.ok) {
                Message(this, QMessageBox::Warning, Tr("Lemmatiser la base"),
                        QString::fromStdString(erreur), QMessageBox::Ok);
                return;
            }
            // Lemmas computed by this job replace the cache together with their language, so a
            // later run in that language can reuse them.
            if (r->lemmes.lemmes) {
                m_langueLemmes = langue;
                m_lemmes = std::shared_ptr<const Lemmatisation>(std::move(r->lemmes.lemmes));
                MontreLemmes();
            }
            if (Message(this, QMessageBox::Question, Tr("Lemmatiser la base"),
                        Tr("La base lemmatisée %1 est écrite (%2 lemmes). L'ouvrir à la place "
                           "de la base ?")
                            .arg(chemin)
                            .arg(r->base.nbform),
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
                OuvreBase(chemin);
            }
        });
    if (!lance) {
        QGuiApplication::restoreOverrideCursor();
        StatusMessage(Tr("Un calcul est en cours"));
    }
}

void TFenPrinc::VerifieBaseLemmatisee(const QString &chemin) {
    // A lemmatised base made from another state of its base, or with another dictionary.
    Origine origine;
    std::string raison;
    const std::string natif = CheminNatif(chemin);
    // Only a stale file that names its base goes further; any other state, or an empty recorded
    // base, ends here silently.
    if (EtatFichierLemmatise(natif, origine, raison) != EtatLemmatisee::Perimee ||
        origine.base.empty()) {
        return;
    }
    // The recorded base name is resolved in the lemmatised file's folder.
    const QString source = DeCheminNatif(folderOf(natif) + origine.base);
    if (Message(this, QMessageBox::Question, Tr("Lemmatiser la base"),
                Tr("Cette base lemmatisée est périmée : %1. Ouvrir %2 et la refaire ?")
                    .arg(QString::fromStdString(raison), source),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    std::vector<Categorie> categories;
    std::string erreur;
    ParseCategories(origine.categories, categories, erreur);
    // "en" selects English; any other recorded language falls back to French.
    const Langue langue = origine.langue == "en" ? Langue::Anglais : Langue::Francais;
    // The rebuild runs only if the source base opened, since LanceLemmatisation needs m_base.
    if (OuvreBase(source)) {
        LanceLemmatisation(langue, categories);
    }
}

} // namespace morvix::ui
