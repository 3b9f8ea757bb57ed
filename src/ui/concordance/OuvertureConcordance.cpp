// The concordance windows other windows open.
#include "OuvertureFenetres.h"
#include "concordance/TFenConcor.h"
#include "mainwindow/TFenPrinc.h"

#include <QMdiSubWindow>

namespace morvix::ui {

// Opens a concordance window on the main window's base, task runner and corpus; fen.Base() must
// not be null because it is dereferenced. The report lambda captures fen by reference, so the
// window must not outlive the main window.
TFenConcor *NouvelleConcordance(TFenPrinc &fen) {
    auto *concor = new TFenConcor(*fen.Base(), fen.Taches(), fen.CorpusModele(),
                                  [&fen] { return fen.RapportCourant(); });
    TFenPrinc *principale = &fen;
    // Setting this opener is what lets the window enable its cooccurrence button, once it also has
    // a pole.
    concor->SetOuvreCooccurrences([principale](std::shared_ptr<const Tgen> pole) {
        OuvreCooccurrences(*principale, std::move(pole));
    });
    // The width is kept at least 200 pixels and 5 pixels under the free width. It is set before
    // the window is added as a sub-window.
    concor->resize(std::max(200, fen.LargeurLibre() - 5), concor->height());
    QMdiSubWindow *cadre = fen.AjouteEnfant(concor);
    cadre->move(0, 0);
    cadre->showMaximized();
    return concor;
}

void OuvreConcordanceAvecForme(TFenPrinc &fen, std::shared_ptr<const Tgen> pole, int32_t code) {
    // Without a base or a pole, no window opens.
    if (fen.Base() == nullptr || !pole) {
        return;
    }
    NouvelleConcordance(fen)->MontreAvecForme(std::move(pole), code);
}

} // namespace morvix::ui
