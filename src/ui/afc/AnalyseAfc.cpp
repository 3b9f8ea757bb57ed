/*
 * Drives one correspondence analysis. LanceAnalyseAfc shows the parameter dialog.
 * ExecuteAnalyseAfc checks that the job runner is free, picks an exchange folder and runs LanceAfc
 * in the background. Its completion callback turns the result into a status message, a warning or
 * a new factorial map. The partition is read through a pointer in the job and captured by
 * reference in the completion, so it must outlive the job.
 */
#include "afc/AnalyseAfc.h"

#include "ExecuteurTaches.h"
#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "afc/LanceAfc.h"
#include "afc/TFenParamAFC.h"

#include <memory>

namespace morvix::ui {

namespace {

ServicesAfc servicesCarte(const ContexteAfc &contexte) {
    ServicesAfc s = contexte.services;
    // A map's own analysis button reopens the dialog in mode 1 with the same context.
    s.afc = [contexte](Partition &p) { LanceAnalyseAfc(contexte, p, 1); };
    ExecuteurTaches *taches = contexte.taches;
    // Reports the partition free when there is no job runner or the runner is idle.
    s.partitionLibre = [taches] { return taches == nullptr || !taches->Occupe(); };
    return s;
}

} // namespace

QString MessageAfc(CodeAfc code) {
    switch (code) {
    case CodeAfc::Parametres:
        return Tr("Vérifiez vos paramètres");
    case CodeAfc::Tableau:
        return Tr("Le tableau est trop petit pour une analyse des correspondances");
    case CodeAfc::Programme:
        return Tr("Le programme d'analyse ne peut être lancé");
    // Any code not listed above gets the factor-file reading message.
    default:
        return Tr("Erreur de lecture du fichier des facteurs");
    }
}

void LanceAnalyseAfc(const ContexteAfc &contexte, Partition &partition, int mode) {
    TFenParamAFC dialogue(partition, contexte.fenetre);
    dialogue.SetMode(mode);
    if (dialogue.exec() != QDialog::Accepted) {
        return;
    }
    ExecuteAnalyseAfc(contexte, partition, dialogue.Parametres());
}

bool ExecuteAnalyseAfc(const ContexteAfc &contexte, Partition &partition, const ParamAfc &param) {
    // `contexte.taches` must be non-null here, unlike in servicesCarte.
    ExecuteurTaches &taches = *contexte.taches;
    if (taches.Occupe()) {
        Message(contexte.fenetre, QMessageBox::Information, Tr("Paramètrage de l'AFC"),
                Tr("Un calcul est en cours : l'analyse pourra être lancée quand il sera fini."),
                QMessageBox::Ok);
        return false;
    }
    // Each run exchanges its files in a folder of its own, which lives as long as the map
    // showing its results (the clustering reads the factors there).
    std::shared_ptr<DossierPrive> prive;
    std::string dossier = contexte.dossier;
    if (dossier.empty()) {
        prive = std::make_shared<DossierPrive>();
        dossier = prive->Chemin();
        // An empty path means the private folder could not be made; its error text is added to the
        // warning.
        if (dossier.empty()) {
            Message(contexte.fenetre, QMessageBox::Warning, Tr("Paramètrage de l'AFC"),
                    Tr("Vérifiez vos paramètres") + QStringLiteral("\n\n") +
                        QString::fromStdString(prive->Erreur()),
                    QMessageBox::Ok);
            return false;
        }
    }
    const std::string programme = contexte.programme;
    // Only copies and this pointer enter the background job, so the job touches no widget.
    const Partition *lue = &partition;
    const std::string annonce = Tr("Analyse factorielle des correspondances...").toStdString();
    return taches.Lance<std::shared_ptr<ResultatLanceAfc>>(
        contexte.fenetre,
        [lue, param, dossier, programme, annonce](const Progression &p) {
            p.Message(annonce);
            return std::make_shared<ResultatLanceAfc>(
                LanceAfc(*lue, param, dossier, programme, p.annulation));
        },
        [contexte, &partition, prive, dossier](std::shared_ptr<ResultatLanceAfc> r) {
            // The status line is cleared first, so an earlier failure's cause does not linger
            // after a success.
            if (contexte.etat) {
                contexte.etat(QString());
            }
            // Cancelled: the program was stopped and its files removed; nothing opens.
            if (r->Code == CodeAfc::Annule || contexte.taches->DerniereAnnulee()) {
                return;
            }
            if (!r->ok()) {
                QString texte = MessageAfc(r->Code);
                // On failure the cause goes both into the message box and onto the status line.
                if (!r->Detail.empty()) {
                    texte +=
                        QStringLiteral("\n\n") + Tr("Cause : ") + QString::fromStdString(r->Detail);
                }
                if (contexte.etat) {
                    contexte.etat(QString::fromStdString(r->Detail));
                }
                Message(contexte.fenetre, QMessageBox::Warning, Tr("Paramètrage de l'AFC"), texte,
                        QMessageBox::Ok);
                return;
            }
            // The points and eigenvalues are moved out of the result, which is not used after
            // this.
            auto *carte = new TFenGrapheAFC(partition, std::move(r->Points),
                                            std::move(r->ValeursPropres), servicesCarte(contexte));
            // The map holds `prive`, so a temporary folder lasts as long as the map; with a folder
            // given by the caller, `prive` stays null.
            carte->SetEchange(dossier, prive);
            if (contexte.montreCarte) {
                contexte.montreCarte(carte);
            }
        });
}

} // namespace morvix::ui
