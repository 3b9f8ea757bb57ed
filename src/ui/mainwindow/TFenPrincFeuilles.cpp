// Sheets of windows, the window list, the PCLC menu and the navigation tree's selection.
#include "mainwindow/TFenPrinc.h"

#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "mainwindow/TFenNavig.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTreeWidgetItem>

namespace morvix::ui {

// m_feuilles and the tab bar grow together, so sheet index i is tab i. The counter only grows
// here, so the third sheet made is named "Feuille 3".
void TFenPrinc::NouvelleFeuille() {
    ++m_compteurFeuilles;
    m_feuilles.emplace_back();
    m_onglets->addTab(Tr("Feuille ") + QString::number(m_compteurFeuilles));
}

// An index out of range gives an empty list, and records whose window is null are skipped.
std::vector<QMdiSubWindow *> TFenPrinc::FenetresFeuille(int i) const {
    std::vector<QMdiSubWindow *> fenetres;
    if (i >= 0 && i < static_cast<int>(m_feuilles.size())) {
        for (const Enregistrement &e : m_feuilles[static_cast<size_t>(i)]) {
            if (e.fenetre) {
                fenetres.push_back(e.fenetre);
            }
        }
    }
    return fenetres;
}

void TFenPrinc::QuitteFeuille(int feuille) {
    if (feuille < 0 || feuille >= static_cast<int>(m_feuilles.size())) {
        return;
    }
    // The list is rebuilt as a snapshot: only the visible windows are kept, with their geometry,
    // but every subwindow is hidden, so windows that were already hidden are left out of the
    // sheet.
    auto &liste = m_feuilles[static_cast<size_t>(feuille)];
    liste.clear();
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        if (w->isVisible()) {
            liste.push_back({w, w->geometry()});
        }
        w->hide();
    }
}

void TFenPrinc::EntreFeuille(int feuille) {
    if (feuille < 0 || feuille >= static_cast<int>(m_feuilles.size())) {
        return;
    }
    for (const Enregistrement &e : m_feuilles[static_cast<size_t>(feuille)]) {
        if (e.fenetre) {
            e.fenetre->show();
        }
    }
    // The saved geometries are not reapplied here; Mosaique lays out the windows just shown.
    Mosaique();
}

QMenu *TFenPrinc::MenuFeuilles() {
    // The menu is created once and rebuilt on each call, so its actions follow the current tabs.
    if (m_menuFeuilles == nullptr) {
        m_menuFeuilles = new QMenu(this);
        m_menuFeuilles->setObjectName(QStringLiteral("PmnFeuilles"));
    }
    m_menuFeuilles->clear();
    // "Nouvelle feuille" creates the sheet and then sends the active window to it, since the new
    // sheet is the last tab.
    connect(m_menuFeuilles->addAction(Tr("Nouvelle feuille")), &QAction::triggered, this, [this] {
        NouvelleFeuille();
        VaVersFeuille(m_onglets->count() - 1);
    });
    for (int i = 0; i < m_onglets->count(); ++i) {
        // The current sheet is left out because VaVersFeuille ignores it.
        if (i != m_onglets->currentIndex()) {
            connect(m_menuFeuilles->addAction(m_onglets->tabText(i)), &QAction::triggered, this,
                    [this, i] { VaVersFeuille(i); });
        }
    }
    return m_menuFeuilles;
}

void TFenPrinc::VaVersFeuille(int feuille) {
    // Moves the active window into another sheet's list and hides it; it reappears when that sheet
    // is entered. Nothing happens without an active window, or for the current sheet or an invalid
    // one.
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    if (active == nullptr || feuille < 0 || feuille >= static_cast<int>(m_feuilles.size()) ||
        feuille == m_onglets->currentIndex()) {
        return;
    }
    m_feuilles[static_cast<size_t>(feuille)].push_back({active, active->geometry()});
    active->hide();
}

std::vector<QMdiSubWindow *> TFenPrinc::OrdreListeFenetres() const {
    // Window order: the active window first, then the others from the top of the stack.
    const auto pile = m_mdi->subWindowList(QMdiArea::StackingOrder);
    std::vector<QMdiSubWindow *> ordre(pile.rbegin(), pile.rend());
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    if (active != nullptr) {
        std::erase(ordre, active);
        ordre.insert(ordre.begin(), active);
    }
    return ordre;
}

QMenu *TFenPrinc::PmnListFenPopup() {
    m_menuListFen->clear();
    const auto ordre = OrdreListeFenetres();
    // Entries run from index 1 round to index 0, so the active window comes last. With three
    // windows, ordre[1], ordre[2] and ordre[0] get positions 0, 1 and 2.
    for (size_t i = 1; i <= ordre.size() && !ordre.empty(); ++i) {
        QMdiSubWindow *w = ordre[i % ordre.size()];
        const int position = static_cast<int>(i - 1);
        connect(m_menuListFen->addAction(w->windowTitle()), &QAction::triggered, this,
                [this, position] { ListeFenetreClick(position); });
    }
    return m_menuListFen;
}

void TFenPrinc::ListeFenetreClick(int position) {
    const auto ordre = OrdreListeFenetres();
    // Position p designates ordre[p + 1], matching the menu. The last entry, the active window
    // itself, gives cible equal to the size and is ignored: with three windows, position 2 gives
    // cible 3.
    const size_t cible = static_cast<size_t>(position) + 1;
    if (position < 0 || cible >= ordre.size()) {
        return;
    }
    QMdiSubWindow *w = ordre[cible];
    if (w->isMinimized()) {
        QMdiSubWindow *active = ordre.front();
        // A minimized window takes the active window's state without the active flag, so it
        // reopens maximized when the active one is maximized.
        w->setWindowState(active->windowState() & ~Qt::WindowActive);
        w->show();
    }
    m_mdi->setActiveSubWindow(w);
    w->raise();
}

QMenu *TFenPrinc::PmnPCLCPopup() {
    m_menuPCLC->clear();
    // There is one entry per partition, titled with the graphie of its key, which is read from the
    // base as Windows-1252.
    for (int32_t p = 0; p < m_corpus.NbPartitions(); ++p) {
        const Partition &partition = *m_corpus.PartitionI(p).Part;
        const QString titre = DeCp1252(partition.Base().RetourneGraphie(partition.Cle, false));
        connect(m_menuPCLC->addAction(titre), &QAction::triggered, this,
                [this, p] { PCLCClick(p); });
    }
    return m_menuPCLC;
}

void TFenPrinc::PCLCClick(int p) {
    if (p < 0 || p >= m_corpus.NbPartitions()) {
        return;
    }
    auto *graphiques = static_cast<QTreeWidgetItem *>(m_corpus.PartitionI(p).Noeud);
    // Starting from the partition's node, the parent's child titled "PCLC" is looked up. When the
    // partition has no node, the search starts from null.
    QTreeWidgetItem *noeud =
        TFenNavig::Enfant(graphiques != nullptr ? graphiques->parent() : nullptr, Tr("PCLC"));
    // Nothing happens when that node has no window or when its window is not a subwindow.
    if (auto *cadre = qobject_cast<QMdiSubWindow *>(m_navig->Fenetre(noeud))) {
        cadre->showNormal();
        m_mdi->setActiveSubWindow(cadre);
        cadre->raise();
    }
}

void TFenPrinc::ChoixNoeud(QWidget *fenetre) {
    auto *cadre = qobject_cast<QMdiSubWindow *>(fenetre);
    if (cadre == nullptr) {
        return;
    }
    // A minimized window is restored before it is shown and tiled again with the others.
    if (cadre->isMinimized()) {
        cadre->showNormal();
    }
    cadre->show();
    m_mdi->setActiveSubWindow(cadre);
    cadre->raise();
    Mosaique();
}

} // namespace morvix::ui
