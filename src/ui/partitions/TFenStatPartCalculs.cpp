// The partition window's computations and the windows it opens: the per-part table, the
// specificity list, the specific increments and chronological specificities, the
// clustering program, and its report pages.
#include "partitions/TFenStatPart.h"

#include "ExecuteurTaches.h"
#include "ExportTableau.h"
#include "Interaction.h"
#include "OuvertureFenetres.h"
#include "Texte.h"
#include "Traduction.h"
#include "afc/LanceAfc.h"
#include "base/charg1.h"
#include "exportation/TableLexicale.h"
#include "mainwindow/TFenPrinc.h"
#include "partitions/BoitesParamSpec.h"
#include "partitions/CalcSpecTot.h"
#include "partitions/GrilleFigee.h"
#include "partitions/ModeleChrono.h"
#include "partitions/ModelePCLC.h"
#include "partitions/PagesPartition.h"
#include "partitions/PagesRapport.h"
#include "partitions/Partition.h"
#include "partitions/TFenParamSpec.h"
#include "partitions/TFenParamSpecDiac.h"
#include "partitions/TFenParamSpecTot.h"
#include "partitions/TFenSpecGrp.h"
#include "partitions/TFenTableLexicale.h"
#include "partitions/TextesPartition.h"
#include "report/Rapport.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace morvix::ui {

namespace {

// The computations call their progress about a hundred times per pass (forms, then
// segments).
constexpr int32_t kPasParPasse = 100;

// A base with an attached segment store is computed in two passes, forms then segments; otherwise
// in one, so the gauge gets 200 or 100 steps per computation.
int32_t nbPasses(const Partition &p) { return p.Base().SegmentStoreAttache() ? 2 : 1; }

} // namespace

template <class R>
bool TFenStatPart::lance(std::function<R(const Progression &)> travail, std::function<void(R)> fin,
                         int32_t maxGauge) {
    ExecuteurTaches &taches = m_fen.Taches();
    if (taches.Occupe()) {
        m_fen.StatusMessage(Tr("Un calcul est en cours"));
        return false;
    }
    // The model shows these copies while the job may rewrite the live flags; BtnSpTotClick, for
    // one, ticks every part for the duration of its computation.
    m_cocheeVue = m_partition.Cochee;
    m_selecVue = m_partition.Selec;
    m_modelePCLC->SetDrapeaux(&m_cocheeVue, &m_selecVue);
    m_calculEnCours = true;
    // The gauge belongs to the main window; the QPointer lets the lambda below check it is still
    // there.
    QPointer<QProgressBar> gauge = m_fen.Gauge();
    // The gauge's own maximum is kept so it can be put back afterwards.
    const int maximum = gauge->maximum();
    // At least 1, since a range of 0 to 0 turns a QProgressBar into a busy indicator.
    gauge->setRange(0, std::max(1, maxGauge));
    gauge->setValue(0);
    // The connection sits in a shared_ptr captured by its own lambda, so the lambda can disconnect
    // itself; its context is m_fen, not this window, so it still fires after the window closes.
    auto connexion = std::make_shared<QMetaObject::Connection>();
    *connexion = connect(&taches, &ExecuteurTaches::OccupeChange, &m_fen,
                         [gauge, maximum, connexion](bool occupe) {
                             if (!occupe) {
                                 if (gauge) {
                                     gauge->setRange(0, maximum);
                                     gauge->setValue(0);
                                 }
                                 QObject::disconnect(*connexion);
                             }
                         });
    // The flag and the model's copies are cleared before fin runs, so fin sees and changes the
    // live flags.
    const bool lance = taches.Lance<R>(this, std::move(travail), [this, fin](R r) {
        m_calculEnCours = false;
        m_modelePCLC->SetDrapeaux(nullptr, nullptr);
        fin(std::move(r));
    });
    // When the runner does not start the job, the state set above is undone here, since the job's
    // completion will not do it.
    if (!lance) {
        QObject::disconnect(*connexion);
        gauge->setRange(0, maximum);
        m_calculEnCours = false;
        m_modelePCLC->SetDrapeaux(nullptr, nullptr);
    }
    return lance;
}

void TFenStatPart::BtnSpTotClick() {
    if (m_calculEnCours) {
        return;
    }
    TFenParamSpecTot dialogue(this);
    dialogue.Boites()->EdSeuil()->setValue(m_partition.Seuil);
    dialogue.Boites()->EdFrqMin()->setValue(m_partition.FrqMin);
    // When every part is ticked, restricting changes nothing, so the box is unchecked and
    // disabled; an empty Cochee counts as all ticked too.
    const bool tousCoches =
        std::all_of(m_partition.Cochee.begin(), m_partition.Cochee.end(), [](bool c) { return c; });
    dialogue.ChkRestreint()->setChecked(!tousCoches);
    dialogue.ChkRestreint()->setEnabled(!tousCoches);
    if (Interactions().executeDialogue(dialogue) != QDialog::Accepted) {
        return;
    }
    const bool restreint = dialogue.ChkRestreint()->isChecked();
    const int32_t seuil = dialogue.Boites()->Seuil();
    const int32_t frqMin = dialogue.Boites()->FrqMin();
    Partition *partition = &m_partition;
    m_fen.StatusMessage(Tr("Calcul des spécificités..."));
    // The flags and parameters change inside the job, where the computation reads them, and
    // are put back there too: the window may be closed meanwhile.
    lance<std::shared_ptr<TableSpec>>(
        [partition, restreint, seuil, frqMin](const Progression &p) -> std::shared_ptr<TableSpec> {
            // The ticks are copied before the unrestricted case ticks every part, and put back
            // right after the CalcSpecTot constructor.
            const std::vector<bool> cochee = partition->Cochee;
            const int32_t ancienSeuil = partition->Seuil, ancienneFrq = partition->FrqMin;
            partition->Seuil = seuil;
            partition->FrqMin = frqMin;
            if (!restreint) {
                partition->Cochee.assign(static_cast<size_t>(partition->NbParties), true);
            }
            auto calcul = std::make_unique<CalcSpecTot>(*partition, p.StepIt, p.annulation);
            partition->Cochee = cochee;
            std::shared_ptr<TableSpec> table;
            // The table is built only from a computation that neither cancelled itself nor was
            // cancelled by the runner.
            if (!calcul->Annulee() && !p.Annulee()) {
                table = std::make_shared<TableSpec>(std::move(calcul), p.annulation);
            }
            // On any cancellation the old threshold and minimum frequency come back; on success
            // the new ones stay in the partition, where AjouteRapport reads them for the command
            // line.
            if (table == nullptr || table->Interrompue() || p.Annulee()) {
                partition->Seuil = ancienSeuil;
                partition->FrqMin = ancienneFrq;
                return nullptr;
            }
            return table;
        },
        [this](std::shared_ptr<TableSpec> table) {
            if (table == nullptr) {
                m_fen.StatusMessage(Tr("Calcul des spécificités annulé"));
                return;
            }
            m_fen.StatusMessage(QString());
            installeTable(std::move(table));
        },
        nbPasses(m_partition) * kPasParPasse);
}

void TFenStatPart::BtnSpecifsClick() {
    if (m_calculEnCours) {
        return;
    }
    TFenParamSpec dialogue(this, m_partition);
    if (Interactions().executeDialogue(dialogue) != QDialog::Accepted) {
        return;
    }
    // Labels of the ticked parts (reference) and selected parts (target) are taken at launch,
    // before the job runs.
    const QString reference = DeCp1252(ListeLibelles(m_partition, m_partition.Cochee));
    const QString cible = DeCp1252(ListeLibelles(m_partition, m_partition.Selec));
    const bool aucuneSelection =
        std::none_of(m_partition.Selec.begin(), m_partition.Selec.end(), [](bool s) { return s; });
    const int32_t diviseur = m_fen.Settings().NbEtiqs;
    const Partition *partition = &m_partition;
    lance<std::shared_ptr<PrimSpec>>(
        [partition, diviseur](const Progression &p) -> std::shared_ptr<PrimSpec> {
            auto spec = std::make_shared<PrimSpec>(*partition, diviseur);
            spec->SetProgression(p.StepIt);
            // A failed or cancelled computation yields nullptr, which fin reports as cancelled.
            return spec->Calcule(p.annulation) && !p.Annulee() ? spec : nullptr;
        },
        [this, reference, cible, aucuneSelection](std::shared_ptr<PrimSpec> spec) {
            if (spec == nullptr) {
                m_fen.StatusMessage(Tr("Calcul des spécificités annulé"));
                return;
            }
            // The result is moved out of the shared object into a unique one owned by the new list
            // window.
            auto *liste = new TFenSpecGrp(m_fen, std::make_unique<PrimSpec>(std::move(*spec)));
            const QString ref = Tr("Corpus de référence : ");
            const QString parties = Tr("Parties sélectionnées : ");
            liste->SetEntetes(ref + reference, parties + cible,
                              ref + QLatin1Char('\n') + reference + QLatin1Char('\n') + parties +
                                  QLatin1Char('\n') + cible);
            // With no selected part the list is empty, and this text tells the user why.
            if (aucuneSelection) {
                liste->SetRaisonVide(
                    Tr("Aucune partie n'est sélectionnée : sélectionnez dans la fenêtre de la "
                       "partition les parties dont vous voulez les spécificités, puis relancez "
                       "\"Spécifs\"."));
            }
            liste->Montre();
        },
        nbPasses(m_partition) * kPasParPasse);
}

void TFenStatPart::BtnSpDiacClick() {
    if (m_calculEnCours) {
        return;
    }
    // With no part selected the dialog proposes the first; Cancel puts the selection back.
    const std::vector<bool> selecAvant = m_partition.Selec;
    if (std::none_of(m_partition.Selec.begin(), m_partition.Selec.end(),
                     [](bool s) { return s; }) &&
        m_partition.NbParties > 0) {
        // Part 0 is selected so the dialog has a part to propose; a partition with no parts is
        // left as is.
        m_partition.Selec[0] = true;
        m_modelePCLC->Actualise();
    }
    TFenParamSpecDiac dialogue(this, m_partition);
    if (Interactions().executeDialogue(dialogue) != QDialog::Accepted) {
        // Compared with the saved copy, so the grid is refreshed only when the selection changed,
        // here or inside the dialog.
        if (m_partition.Selec != selecAvant) {
            m_partition.Selec = selecAvant;
            m_modelePCLC->Actualise();
        }
        return;
    }
    const bool accroissements = dialogue.ChkAccroissements()->isChecked();
    const bool chrono = dialogue.ChkChrono()->isChecked();
    // Neither computation was asked for: nothing runs, and a part selected above stays selected.
    if (!accroissements && !chrono) {
        return;
    }
    const int32_t seuil = dialogue.Boites()->Seuil();
    const int32_t frqMin = dialogue.Boites()->FrqMin();
    // Carries both results and the cancellation from the job to fin through one shared pointer.
    struct Diachronie {
        Accroissements acc;
        bool accDemandes = false;
        std::shared_ptr<PrimSpecChr> chrono;
        bool annule = false;
    };
    Partition *partition = &m_partition;
    // One pass budget per requested computation: both asked on a base with segments gives (1 + 1)
    // × 2 × 100 = 400 gauge steps.
    lance<std::shared_ptr<Diachronie>>(
        [partition, accroissements, chrono, seuil, frqMin](const Progression &p) {
            auto d = std::make_shared<Diachronie>();
            const int32_t ancienSeuil = partition->Seuil, ancienneFrq = partition->FrqMin;
            if (accroissements) {
                d->accDemandes = true;
                d->acc =
                    AccroissementsSpecifiques(*partition, seuil, frqMin, p.StepIt, p.annulation);
            }
            // The chronological pass is skipped once the runner is cancelled.
            if (chrono && !p.Annulee()) {
                d->chrono = std::make_shared<PrimSpecChr>(*partition, seuil, frqMin);
                d->chrono->Calcule(p.StepIt, p.annulation);
            }
            if (p.Annulee()) {
                partition->Seuil = ancienSeuil;
                partition->FrqMin = ancienneFrq;
                d->annule = true;
            }
            return d;
        },
        [this](std::shared_ptr<Diachronie> d) {
            if (d->annule) {
                m_fen.StatusMessage(Tr("Calcul des spécificités annulé"));
                return;
            }
            m_fen.StatusMessage(QString());
            if (d->acc.Spec) {
                auto *liste = new TFenSpecGrp(m_fen, std::move(d->acc.Spec));
                liste->SetEntetes(Tr("Partie : ") + DeCp1252(m_partition.Libelle(d->acc.Partie)),
                                  QString());
                liste->setWindowTitle(
                    Tr("Spécifs évolutives - ") +
                    DeCp1252(m_partition.Base().RetourneGraphie(m_partition.Cle, false)));
                // The first ticked part has nothing before it to be compared with.
                const auto debut = m_partition.Cochee.begin();
                // No ticked part before d->acc.Partie: for part 0 the range is empty, none_of is
                // true and the reason is set.
                if (std::none_of(debut, debut + d->acc.Partie, [](bool c) { return c; })) {
                    liste->SetRaisonVide(
                        Tr("Aucune partie cochée ne précède « %1 » : ses accroissements "
                           "spécifiques se mesurent par rapport aux parties qui la précèdent. "
                           "Sélectionnez une partie suivante.")
                            .arg(DeCp1252(m_partition.Libelle(d->acc.Partie))));
                }
                liste->Montre();
            } else if (d->accDemandes) {
                m_fen.StatusMessage(
                    Tr("Accroissements spécifiques : aucune partie n'est à la fois cochée et "
                       "sélectionnée"));
            }
            if (d->chrono) {
                // The model is detached before m_chrono is replaced so it never holds the freed
                // object; the order goes back to -1 for the new result.
                m_modeleChrono->SetChrono(nullptr);
                m_chrono = std::make_unique<PrimSpecChr>(std::move(*d->chrono));
                m_ordreChrono = -1;
                m_modeleChrono->SetChrono(m_chrono.get());
                // The tab is shown only when the result has at least one row.
                if (m_chrono->NbResultats() > 0) {
                    montrePage(m_pageChrono);
                }
            }
        },
        ((accroissements ? 1 : 0) + (chrono ? 1 : 0)) * nbPasses(m_partition) * kPasParPasse);
}

void TFenStatPart::BtnCAHClick() {
    // The clustering works on the factors of the partition's latest analysis, in the folder
    // of that run; without one, the analysis is offered first.
    const std::string dossier = DossierDerniereAfc(m_fen, m_partition);
    if (dossier.empty()) {
        const auto reponse = Message(
            this, QMessageBox::Question, Tr("Classification"),
            Tr("La classification porte sur les facteurs d'une analyse des correspondances de "
               "cette partition : aucune carte factorielle de cette partition n'est ouverte.\n\n"
               "Lancer l'analyse des correspondances, puis la classification ?"),
            QMessageBox::Yes | QMessageBox::No);
        if (reponse == QMessageBox::Yes) {
            // The window may close before the analysis ends, so both callbacks check this QPointer
            // first.
            QPointer<TFenStatPart> moi(this);
            OuvreAFC(m_fen, m_partition, [moi] {
                if (moi) {
                    // Deferred to the event loop so BtnCAHClick runs after OuvreAFC's callback
                    // returns; it retries only when an analysis folder now exists, so a cancelled
                    // analysis does not loop.
                    QTimer::singleShot(0, moi.data(), [moi] {
                        if (!DossierDerniereAfc(moi->m_fen, moi->m_partition).empty()) {
                            moi->BtnCAHClick();
                        }
                    });
                }
            });
        }
        return;
    }
    // The gauge has a single step: LanceCah gets only the cancellation flag, no progress callback.
    lance<std::shared_ptr<ResultatLanceCah>>(
        [dossier](const Progression &p) {
            return std::make_shared<ResultatLanceCah>(
                LanceCah(dossier, std::string(), p.annulation));
        },
        [this](std::shared_ptr<ResultatLanceCah> r) {
            if (r->Annule) {
                m_fen.StatusMessage(Tr("Classification annulée"));
                return;
            }
            if (!r->Ok) {
                m_fen.StatusMessage(Tr("La classification n'a pas pu être faite : ") +
                                    QString::fromStdString(r->Detail));
                return;
            }
            m_fen.StatusMessage(QString());
            OuvreDendrogramme(m_fen, m_partition, r->Cah);
        },
        1);
}

void TFenStatPart::BtnAFCClick() { OuvreAFC(m_fen, m_partition); }

void TFenStatPart::BtnParetoClick() { OuvrePareto(m_fen, m_partition); }

void TFenStatPart::BtnAccVocClick() { OuvreAccroissementVocabulaire(m_fen, m_partition); }

bool TFenStatPart::AjouteRapport() {
    Rapport *rapport = m_fen.RapportCourant();
    if (rapport == nullptr || m_calculEnCours) {
        return false;
    }
    const std::string titre = VersCp1252(windowTitle());
    const std::string cle = m_partition.Base().RetourneGraphie(m_partition.Cle, false);
    const std::string par = m_partition.Base().NomBase() + ".par";
    // The PCLC page is written at once, without the job runner.
    if (m_pages->currentWidget() == m_pagePCLC) {
        return EnregistrePage(this, *rapport, NomLibre(*rapport, "pclc" + cle, ".html"),
                              morvix::PagePCLC(m_partition, titre), titre,
                              LigneCommande({"partition", par, cle}));
    }
    if (m_table == nullptr) {
        return false;
    }
    // A table of every form and segment by many parts makes a page of hundreds of
    // megabytes: written piece by piece on the job runner, through a temporary file, and
    // registered once it is complete.
    std::shared_ptr<const TableSpec> table = m_table;
    // A page larger than a browser opens is not written without asking: the table export
    // is offered instead. Measured by writing the page up to the limit, no further.
    size_t taille = 0;
    // This first pass only counts bytes: the callback returns false once the count passes the
    // limit, and PageTableSpec then reports an incomplete page.
    if (!morvix::PageTableSpec(*table, titre, [&](std::string_view morceau) {
            taille += morceau.size();
            return taille <= m_taillePageMax;
        })) {
        const QMessageBox::StandardButton reponse = Message(
            this, QMessageBox::Question, Tr("Morvix3"),
            Tr("La page de ce tableau dépasserait %1 Mo : un navigateur ne l'ouvrirait pas. "
               "Exporter plutôt le tableau (TSV, CSV) ? « Non » écrit quand même la page.")
                .arg(QString::number(static_cast<double>(m_taillePageMax) / 1048576.0, 'g', 3)),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (reponse == QMessageBox::Yes) {
            ExporteVue(m_grilleSpec, QStringLiteral("specificites-par-partie.tsv"));
            return false;
        }
        // Cancel, or closing the box, adds nothing.
        if (reponse != QMessageBox::No) {
            return false;
        }
    }
    const std::string fichier = NomLibre(*rapport, "tfg" + cle, ".html");
    const std::string commande =
        LigneCommande({"spectot", par, cle, "--seuil", std::to_string(m_partition.Seuil),
                       "--frqmin", std::to_string(m_partition.FrqMin)});
    const std::string dossier = rapport->Dossier();
    const QString chemin = DeCheminNatif(dossier + fichier);
    return lance<bool>(
        [table, titre, chemin](const Progression &p) {
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // cancelled or failed write leaves no partial page.
            QSaveFile sortie(chemin);
            if (!sortie.open(QIODevice::WriteOnly)) {
                return false;
            }
            std::string tampon;
            const bool complete =
                morvix::PageTableSpec(*table, titre, [&](std::string_view morceau) {
                    if (p.Annulee()) {
                        return false;
                    }
                    tampon.clear();
                    // Each newline becomes CR LF in the page.
                    for (char c : morceau) {
                        if (c == '\n') {
                            tampon += '\r';
                        }
                        tampon += c;
                    }
                    // A short write stops the page like a cancellation and ends in cancelWriting.
                    return sortie.write(tampon.data(), static_cast<qint64>(tampon.size())) ==
                           static_cast<qint64>(tampon.size());
                });
            if (!complete) {
                sortie.cancelWriting();
                return false;
            }
            return sortie.commit();
        },
        [this, fichier, dossier, titre, chemin, commande](bool ecrite) {
            // The report may have changed during the write: the entry is added only if the same
            // report folder is still current, otherwise the file is removed.
            Rapport *r = m_fen.RapportCourant();
            if (ecrite && r != nullptr && r->Dossier() == dossier &&
                r->AjouteEntree(titre, fichier, " ", commande)) {
                return;
            }
            QFile::remove(chemin);
            // No warning after a cancelled job, or when the report is gone or another report is
            // now current.
            if (!m_fen.Taches().DerniereAnnulee() && r != nullptr && r->Dossier() == dossier) {
                Message(this, QMessageBox::Warning, Tr("Morvix3"),
                        Tr("La page %1 n'a pas pu être écrite dans le rapport : %2")
                            .arg(chemin, Tr("écriture impossible")),
                        QMessageBox::Ok);
            }
        },
        1);
}

void TFenStatPart::BtnTableLexicaleClick() {
    const charg1 &base = m_partition.Base();
    // The lemmas are those of the open base, offered when this partition is on it and
    // computed first when they are not there yet.
    const bool surBaseOuverte = &base == m_fen.Base();
    TFenTableLexicale dialogue(m_fen.Queue(), base.SegmentStoreAttache() != nullptr, surBaseOuverte,
                               surBaseOuverte ? m_fen.Lemmes() : nullptr, this);
    if (ExecuteDialogue(dialogue) != QDialog::Accepted) {
        return;
    }
    const std::string cle = base.RetourneGraphie(m_partition.Cle, false);
    const QString chemin = Interactions().choisitFichierEnregistrement(
        this, Tr("Exporter le tableau lexical"),
        Tr("Valeurs séparées par des virgules (*.csv);;Matrix Market (*.mtx)"),
        QStringLiteral("tableau-") + DeCp1252(NomFichierRapport(cle)) + QStringLiteral(".csv"));
    // An empty path means the file choice was cancelled.
    if (chemin.isEmpty()) {
        return;
    }
    // Copies: the queue may release a group while the job runs.
    auto groupes = std::make_shared<std::vector<Tgen>>();
    // The dialog returns indexes into the main window's queue.
    for (size_t i : dialogue.Groupes()) {
        groupes->push_back(m_fen.Queue()[i]);
    }
    OptionsTableLexicale options;
    options.segments = dialogue.Segments();
    options.categories = dialogue.Categories();
    if (!dialogue.Lemmes()) {
        exporteTableLexicale(chemin, groupes, options);
        return;
    }
    QPointer<TFenStatPart> fenetre(this);
    // The export runs from the callback, only if the window still exists and lemmas were actually
    // produced.
    m_fen.CalculeLemmes([fenetre, chemin, groupes, options]() mutable {
        if (!fenetre || fenetre->m_fen.Lemmes() == nullptr) {
            return;
        }
        options.lemmes = fenetre->m_fen.Lemmes();
        // Lemmas of a dictionary without categories: every occurrence counts.
        if (!options.lemmes->AvecCategories()) {
            options.categories.clear();
        }
        fenetre->exporteTableLexicale(chemin, groupes, options);
    });
}

void TFenStatPart::exporteTableLexicale(const QString &chemin,
                                        std::shared_ptr<const std::vector<Tgen>> groupes,
                                        const OptionsTableLexicale &options) {
    const std::string natif = CheminNatif(chemin);
    // The format follows the extension, in any case, not the chosen filter: "t.MTX" also gives
    // Matrix Market.
    const bool mtx = chemin.endsWith(QStringLiteral(".mtx"), Qt::CaseInsensitive);
    const Partition &partition = m_partition;
    lance<std::string>(
        [&partition, natif, mtx, groupes, options](const Progression &p) -> std::string {
            OptionsTableLexicale o = options;
            o.annulation = p.annulation;
            for (const Tgen &g : *groupes) {
                // Pointers into the shared copy, which the lambda keeps alive for the whole job.
                o.groupes.push_back(&g);
            }
            const TableLexicale t = ConstruitTableLexicale(partition, o);
            if (t.annule) {
                return {};
            }
            std::string erreur;
            const bool ok =
                mtx ? EcritMatrixMarket(t, natif.substr(0, natif.size() - 4), erreur)
                    : EcritFichierTexte(natif, TexteTableLexicale(t, morvix::FormatTableau::Csv),
                                        erreur);
            // An empty string means success, so a failure without a message becomes "?" to stay
            // non-empty.
            return ok ? std::string() : erreur.empty() ? std::string("?") : erreur;
        },
        [this, chemin](std::string erreur) {
            // A cancelled build also returns an empty string and so shows no message.
            if (!erreur.empty()) {
                Message(this, QMessageBox::Warning, Tr("Morvix3"),
                        Tr("Le tableau n'a pas pu être écrit dans %1 : %2")
                            .arg(chemin, QString::fromStdString(erreur)),
                        QMessageBox::Ok);
            }
        },
        1);
}

} // namespace morvix::ui
