// The main window's command that opens a form-selection window.
#include "mainwindow/TFenPrinc.h"

#include "groups/TFenSelecFormes.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace morvix::ui {

bool TFenPrinc::BtnSelFormesDisponible() { return true; }

void TFenPrinc::BtnSelFormesClick() {
    if (!m_base) {
        return;
    }
    // A maximized active window is brought back to normal size before the new window is added.
    if (QMdiSubWindow *active = m_mdi->activeSubWindow(); active && active->isMaximized()) {
        active->showNormal();
    }
    // The form selection reads the current lemmas and, when it needs them, asks CalculeLemmes for
    // them with a continuation.
    SourceLemmes lemmes{
        [this] { return Lemmes(); },
        [this](std::function<void()> ensuite) { CalculeLemmes(std::move(ensuite)); }};
    auto *fen = new TFenSelecFormes(*m_base, m_taches, nullptr, std::move(lemmes));
    QMdiSubWindow *cadre = AjouteEnfant(fen);
    // The width fits the group box plus 16 pixels; the height is fixed at 438.
    cadre->setGeometry(0, 0, fen->GroupBox()->sizeHint().width() + 16, 438);
    cadre->show();
}

} // namespace morvix::ui
