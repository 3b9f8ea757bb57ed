// The concordance window's page of the report.
#include "concordance/TFenConcor.h"

#include "ExportDonnees.h"
#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "concordance/ConcordanceDocuments.h"
#include "exportation/TableauConcordance.h"
#include "groups/Tgen.h"
#include "partitions/Partition.h"
#include "report/Rapport.h"
#include "report/RapportOutils.h"

namespace morvix::ui {

// Nothing happens without a pole or a current report.
void TFenConcor::AjouteAuRapport() {
    if (!m_pole || !m_rapport || m_rapport() == nullptr) {
        return;
    }
    if (m_calcul.EnCours()) {
        // The page is written from the document being built, once it is shown.
        m_rapportEnAttente = true;
        return;
    }
    // Called for its side effect: it drops a grouping partition that is no longer registered, so
    // the parameters read next never carry a stale partition.
    partitionValide();
    const Parametres p = parametresCourants();
    // The defaulted comparison checks every field, including the pole and partition pointers. The
    // document shown is reused only when it was built from this same pole object with identical
    // sort, width, partition, type and delimiters.
    if (m_document && m_parametresDocument == p) {
        ecritPage(p, *m_document);
        return;
    }
    // The view shows another document (or none yet): build the page's first.
    statut(Tr("Création des contextes"));
    // `p` is captured by value, so the page describes the parameters as they stood at the request,
    // even if the controls change while the building runs.
    lance(p, [this, p](std::shared_ptr<const DocumentConcordance> doc) {
        ecritPage(p, *doc);
        statut(QString());
    });
}

// Fetches the report again, since it may have gone while a building ran. It then fills the page
// description, writes the HTML file, and only after a successful write adds the report entry.
void TFenConcor::ecritPage(const Parametres &p, const DocumentConcordance &doc) {
    Rapport *rapport = m_rapport ? m_rapport() : nullptr;
    if (rapport == nullptr) {
        return;
    }
    InfoPageConcordance info;
    info.titreFenetre = VersCp1252(windowTitle());
    info.nomBase = m_base.NomBase();
    info.nomPole = p.pole->Nom;
    info.sens = p.sens;
    // `info.cle` points at this local, which must outlive the page calls below. The same graphy is
    // reused as the `--partition` argument.
    std::string cle;
    if (p.partition != nullptr) {
        cle = m_base.RetourneGraphie(p.partition->Cle, false);
        info.cle = &cle;
    }
    const std::string nom =
        rapport->NomLibre(p.inventaire ? kSouchePageInventaire : kSouchePageConcordance, ".html");
    const std::string page =
        p.inventaire ? PageHtmlInventaire(doc, info) : PageHtmlConcordance(doc, info);
    // On an invalid report or a failed write, the user sees the full path and no entry is added.
    if (!rapport->Valide() || !EcritPageRapport(rapport->Dossier() + nom, page)) {
        Message(this, QMessageBox::Warning, windowTitle(),
                Tr("La page du rapport ne peut être écrite : ") +
                    DeCheminNatif(rapport->Dossier() + nom),
                QMessageBox::Ok);
        return;
    }
    // A pole of one form has its command; a group or a segment, its parameters in words.
    std::string commande;
    // Item codes at or beyond Nbform() do not count as a form here. Such a pole, like one of
    // several items, gets an empty command.
    const bool uneForme = p.pole->NbItems == 1 && p.pole->Items.front() < m_base.Nbform();
    if (uneForme && !p.inventaire) {
        // Example: a form "roi" sorted with kTriAvant at width 40 gives: concordance, base.par,
        // roi, --tri avant, --largeur 40. Add --partition and the key's graphy when grouped.
        std::vector<std::string> a = {"concordance",
                                      m_base.NomBase() + ".par",
                                      m_base.RetourneGraphie(p.pole->Items.front(), false),
                                      "--tri",
                                      p.sens == kTriAvant   ? "avant"
                                      : p.sens == kTriApres ? "apres"
                                                            : "aucun",
                                      "--largeur",
                                      std::to_string(p.largeur)};
        if (p.partition != nullptr) {
            a.push_back("--partition");
            a.push_back(cle);
        }
        commande = LigneCommande(a);
    } else if (uneForme) {
        // The inventory command names only the base and the form; the sort, width and partition
        // are left out.
        commande = LigneCommande({"inventaire", m_base.NomBase() + ".par",
                                  m_base.RetourneGraphie(p.pole->Items.front(), false)});
    }
    rapport->AjouteEntree(p.inventaire ? TitreInventaire(p.pole->Nom)
                                       : TitreEntreeConcordance(p.pole->Nom, p.sens),
                          nom, " ", commande);
}

// Exports the document shown, not one matching the current controls.
void TFenConcor::ExporteTableauConcordance() {
    if (m_document == nullptr) {
        return;
    }
    const QString chemin = Interactions().choisitFichierEnregistrement(
        this, Tr("Exporter en tableau"),
        Tr("Texte séparé par des tabulations (*.tsv);;Valeurs séparées par des virgules (*.csv)"),
        QStringLiteral("concordance.tsv"));
    if (chemin.isEmpty()) {
        return;
    }
    // The part column is written only for a concordance that was built with a partition; the flag
    // is read from what the document was built from.
    const bool groupe =
        m_parametresDocument.partition != nullptr && !m_parametresDocument.inventaire;
    const std::string texte = TexteTableauConcordance(
        *m_document, groupe,
        chemin.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? morvix::FormatTableau::Csv
                                                                     : morvix::FormatTableau::Tsv);
    QString erreur;
    if (!EcritDonnees(chemin, texte, &erreur)) {
        Message(this, QMessageBox::Warning, windowTitle(),
                Tr("Le tableau n'a pas pu être écrit dans %1 : %2").arg(chemin, erreur),
                QMessageBox::Ok);
    }
}

} // namespace morvix::ui
