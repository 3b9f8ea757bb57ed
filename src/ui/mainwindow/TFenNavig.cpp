/*
 * Manages the navigation panel: a headerless tree of bases and their views, plus a map from tree
 * items to the windows they show. Selecting or clicking an item goes through TreePagesChange. That
 * method emits FenetreChoisie when Fenetre finds a window for the item, then emits NoeudChoisi in
 * every case. Windows are attached to items with SetFenetre. RetireBranche erases the map entries
 * of a whole branch before deleting its items, so no key is left pointing at a deleted item.
 */
#include "mainwindow/TFenNavig.h"

#include "Traduction.h"
#include "mainwindow/Glyphes.h"

#include <QCloseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <vector>

namespace morvix::ui {

TFenNavig::TFenNavig(QWidget *parent) : QWidget(parent), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("FenNavig"));
    setWindowTitle(Tr("Navigation"));
    m_tree->setObjectName(QStringLiteral("TreePages"));
    m_tree->setAccessibleName(Tr("Navigation"));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(16, 16));
    // Button-face background until the first base is opened.
    m_tree->setAutoFillBackground(true);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget { background: palette(button); }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *courant, QTreeWidgetItem *) { TreePagesChange(courant); });
    // Clicking the item that is already current fires no currentItemChanged, so itemClicked is
    // also connected to let the user reselect its window. Clicking a different item fires both
    // signals, so TreePagesChange may run twice for one click.
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *noeud, int) { TreePagesChange(noeud); });
}

QTreeWidgetItem *TFenNavig::AjouteNoeud(QTreeWidgetItem *parent, const QString &texte, int icone) {
    auto *noeud = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    noeud->setText(0, texte);
    noeud->setIcon(0, IconeNavigation(icone));
    return noeud;
}

QTreeWidgetItem *TFenNavig::AjouteBase(const QString &chemin) {
    // The tree is hidden while its style changes to white and the base's nodes are added; nothing
    // here makes it visible again.
    m_tree->setVisible(false);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
    // The root shows the base's path, and its four fixed children are found later by their
    // translated names through Enfant.
    QTreeWidgetItem *racine = AjouteNoeud(nullptr, chemin, 1);
    AjouteNoeud(racine, Tr("Texte"), 1);
    AjouteNoeud(racine, Tr("Dictionnaire"), 0);
    AjouteNoeud(racine, Tr("Cartes Sections"), 2);
    AjouteNoeud(racine, Tr("Partitions"), 2);
    m_tree->expandAll();
    return racine;
}

// A depth-first walk over the whole tree that returns the first item whose text equals texte. With
// two bases sharing view names, the node under the first base wins.
QTreeWidgetItem *TFenNavig::Trouve(const QString &texte) const {
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
        if ((*it)->text(0) == texte) {
            return *it;
        }
    }
    return nullptr;
}

QTreeWidgetItem *TFenNavig::Enfant(const QTreeWidgetItem *parent, const QString &texte) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == texte) {
            return parent->child(i);
        }
    }
    return nullptr;
}

// Replaces any window already attached to noeud.
void TFenNavig::SetFenetre(QTreeWidgetItem *noeud, QWidget *fenetre) {
    m_fenetres[noeud] = fenetre;
}

QWidget *TFenNavig::Fenetre(const QTreeWidgetItem *noeud) const {
    auto it = m_fenetres.find(noeud);
    return it == m_fenetres.end() ? nullptr : it->second.data();
}

void TFenNavig::TreePagesChange(QTreeWidgetItem *noeud) {
    if (noeud == nullptr) {
        return;
    }
    if (QWidget *fenetre = Fenetre(noeud)) {
        Q_EMIT FenetreChoisie(fenetre);
    }
    Q_EMIT NoeudChoisi(noeud);
}

// Walks the branch with an explicit stack, erasing each item's window entry. Deleting racine also
// deletes all its descendants, and their pointers would otherwise stay behind as keys in
// m_fenetres.
void TFenNavig::RetireBranche(QTreeWidgetItem *racine) {
    if (racine == nullptr) {
        return;
    }
    std::vector<QTreeWidgetItem *> pile{racine};
    while (!pile.empty()) {
        QTreeWidgetItem *n = pile.back();
        pile.pop_back();
        m_fenetres.erase(n);
        for (int i = 0; i < n->childCount(); ++i) {
            pile.push_back(n->child(i));
        }
    }
    delete racine;
}

// Every close request is refused, so the panel cannot be closed through a close event.
void TFenNavig::closeEvent(QCloseEvent *event) { event->ignore(); }

} // namespace morvix::ui
