// Opening the correspondence-analysis windows from a partition window.
#include "OuvertureFenetres.h"

#include "Interaction.h"
#include "Traduction.h"
#include "afc/AnalyseAfc.h"
#include "afc/TFenDendrogramme.h"
#include "mainwindow/TFenPrinc.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace morvix::ui {

void OuvreAFC(TFenPrinc &fen, Partition &partition, std::function<void()> apres) {
    ContexteAfc contexte;
    contexte.taches = &fen.Taches();
    contexte.fenetre = &fen;
    // Once only: the maps' own "AFC" buttons run the analysis again with this context.
    auto uneFois = std::make_shared<std::function<void()>>(std::move(apres));
    // `fen` is captured by reference in every callback, so the main window must outlive the maps
    // and the running job.
    contexte.montreCarte = [&fen, uneFois](TFenGrapheAFC *carte) {
        fen.MontreDevant(carte, true);
        // The first map shown runs `apres`, and maps opened later from its buttons do not.
        // Emptying it before the call keeps this true even if `f` leads to another map being
        // shown.
        if (*uneFois) {
            std::function<void()> f = std::move(*uneFois);
            *uneFois = nullptr;
            f();
        }
    };
    contexte.services.rapport = [&fen] { return fen.RapportCourant(); };
    contexte.services.specifs = [&fen](Partition &p) { OuvreParamSpec(fen, p); };
    contexte.services.specDiac = [&fen](Partition &p) { OuvreParamSpecDiac(fen, p); };
    contexte.etat = [&fen](const QString &texte) { fen.StatusMessage(texte); };
    // Mode 0 means the dialog is opened from the partition window, not from a map.
    LanceAnalyseAfc(contexte, partition, 0);
}

// Among the subwindows whose map analysed this very partition object and has an exchange folder,
// the highest Numero wins. An empty path means there is none.
std::string DossierDerniereAfc(TFenPrinc &fen, const Partition &partition) {
    const TFenGrapheAFC *derniere = nullptr;
    for (QMdiSubWindow *w : fen.Mdi()->subWindowList()) {
        const auto *carte = qobject_cast<const TFenGrapheAFC *>(w->widget());
        if (carte != nullptr && &carte->PartitionAnalysee() == &partition &&
            !carte->DossierEchange().empty() &&
            (derniere == nullptr || carte->Numero() > derniere->Numero())) {
            derniere = carte;
        }
    }
    return derniere == nullptr ? std::string() : derniere->DossierEchange();
}

void OuvreDendrogramme(TFenPrinc &fen, Partition &partition, const std::string &cah) {
    ResultatCah resultat;
    std::string erreur;
    // A clustering that cannot be read opens no window; only the warning with the reader's error
    // is shown.
    if (!LitCah(cah, resultat, erreur)) {
        Message(&fen, QMessageBox::Warning, Tr("Classification"),
                Tr("La classification ne peut être lue : ") + QString::fromStdString(erreur),
                QMessageBox::Ok);
        return;
    }
    auto *fenetre = new TFenDendrogramme(partition, std::move(resultat),
                                         [&fen] { return fen.RapportCourant(); });
    fen.MontreDevant(fenetre);
}

} // namespace morvix::ui
