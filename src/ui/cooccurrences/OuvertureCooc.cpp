// The co-occurrence window as other windows open it.
#include "OuvertureFenetres.h"
#include "cooccurrences/TFenCooc.h"
#include "mainwindow/TFenPrinc.h"

#include <QMdiSubWindow>

namespace morvix::ui {

// Does nothing when no base is open. The report is looked up through the main window each time it
// is needed, and a double click on a row opens a concordance of the pole with that form.
void OuvreCooccurrences(TFenPrinc &fen, std::shared_ptr<const Tgen> pole) {
    if (fen.Base() == nullptr) {
        return;
    }
    auto *cooc = new TFenCooc(*fen.Base(), fen.Taches(), [&fen] { return fen.RapportCourant(); });
    TFenPrinc *principale = &fen;
    cooc->SetOuvreConcordance([principale](std::shared_ptr<const Tgen> p, int32_t code) {
        OuvreConcordanceAvecForme(*principale, std::move(p), code);
    });
    fen.AjouteEnfant(cooc)->show();
    cooc->MontrePole(std::move(pole));
}

} // namespace morvix::ui
