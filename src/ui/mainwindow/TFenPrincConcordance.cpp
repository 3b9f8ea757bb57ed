// The main window's command that opens the concordance window.
#include "mainwindow/TFenPrinc.h"

#include "OuvertureFenetres.h"

namespace morvix::ui {

bool TFenPrinc::BtnDocuDisponible() { return true; }

void TFenPrinc::BtnDocuClick() {
    if (!m_base) {
        return;
    }
    NouvelleConcordance(*this);
}

} // namespace morvix::ui
