/*
 * A tool window listing repeated segments in a table backed by ModeleSR. The colour pastille
 * drives the model's display colour through CouleurChangee, and a header click sorts the model by
 * that column. The report button writes the segments as an HTML page into the report folder and
 * adds an entry for it. The report is fetched through the supplied function at each click, so it
 * may be absent.
 */
#include "segments/TfrmSR.h"

#include "ExportTableau.h"
#include "Interaction.h"
#include "Pastille.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Glyphes.h"
#include "report/Rapport.h"
#include "report/RapportOutils.h"
#include "segments/ListeSegments.h"
#include "segments/ModeleSR.h"
#include "segments/SegRep.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morvix::ui {

TfrmSR::TfrmSR(const charg1 &base, const SegRep &store, std::function<Rapport *()> rapport,
               QWidget *parent)
    : QWidget(parent), m_base(base), m_store(store), m_rapport(std::move(rapport)),
      m_modele(new ModeleSR(base, store, this)), m_liste(new QTableView), m_pastille(new Pastille),
      m_btnRap(new QToolButton) {
    setObjectName(QStringLiteral("frmSR"));
    setWindowTitle(Tr("Segments répétés"));
    setWindowFlag(Qt::Tool);
    resize(270, 612);

    auto *label = new QLabel(Tr("Sélectionnez une couleur :"));
    m_pastille->setFixedSize(24, 16);
    m_pastille->setToolTip(Tr("Couleur d'affichage des éléments de la liste\naprès projection."));
    m_pastille->setAccessibleName(Tr("Couleur d'affichage des éléments de la liste"));
    m_pastille->SetCouleur(kSansCouleur);
    // Pastille and model start on the same no-colour value because the connection below only
    // carries later changes.
    m_modele->SetCouleur(kSansCouleur);
    connect(m_pastille, &Pastille::CouleurChangee, m_modele, &ModeleSR::SetCouleur);

    m_btnRap->setObjectName(QStringLiteral("SpdBtnRap"));
    m_btnRap->setIcon(IconeGlyphe(Glyphe::AjouteRap));
    m_btnRap->setIconSize(QSize(20, 20));
    m_btnRap->setAutoRaise(true);
    m_btnRap->setToolTip(Tr("Ajouter au rapport"));
    m_btnRap->setAccessibleName(Tr("Ajouter au rapport"));
    connect(m_btnRap, &QToolButton::clicked, this, [this] { SpdBtnRapClick(); });

    m_liste->setObjectName(QStringLiteral("ListSR"));
    m_liste->setModel(m_modele);
    m_modele->SetSource(m_liste);
    PrepareListeGlissee(m_liste);
    m_liste->horizontalHeader()->setSectionsClickable(true);
    m_liste->setColumnWidth(ModeleSR::ColLg, 30);
    m_liste->setColumnWidth(ModeleSR::ColSegment, 175);
    m_liste->setColumnWidth(ModeleSR::ColFrq, 30);
    m_liste->horizontalHeader()->setStretchLastSection(true);
    connect(m_liste->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmSR::ListSRColumnClick);
    InstalleExportTableau(m_liste, QStringLiteral("segments.tsv"));

    auto *haut = new QHBoxLayout;
    haut->addWidget(label);
    haut->addWidget(m_pastille);
    haut->addStretch(1);
    haut->addWidget(m_btnRap);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(2, 2, 2, 2);
    colonne->setSpacing(2);
    colonne->addLayout(haut);
    colonne->addWidget(m_liste, 1);
}

uint32_t TfrmSR::CouleurPastille() const { return m_pastille->Couleur(); }

void TfrmSR::SetCouleurPastille(uint32_t couleur) { m_pastille->SetCouleur(couleur); }

// Returns the row indices of the selected rows in ascending order, whatever order they were
// selected in.
std::vector<int32_t> TfrmSR::LignesSelectionnees() const {
    std::vector<int32_t> lignes;
    for (const QModelIndex &i : m_liste->selectionModel()->selectedRows()) {
        lignes.push_back(i.row());
    }
    std::sort(lignes.begin(), lignes.end());
    return lignes;
}

void TfrmSR::ListSRColumnClick(int colonne) {
    // Indices outside the model's columns are ignored before the cast to Colonne.
    if (colonne < 0 || colonne >= ModeleSR::NbColonnes) {
        return;
    }
    // The selection is dropped before sorting so that no rows stay selected across the reordering.
    m_liste->clearSelection();
    m_modele->Trie(static_cast<ModeleSR::Colonne>(colonne));
}

bool TfrmSR::SpdBtnRapClick() {
    // With no report function, or one returning null, nothing is written and false is returned.
    Rapport *rapport = m_rapport ? m_rapport() : nullptr;
    if (rapport == nullptr) {
        return false;
    }
    const std::string titre = VersCp1252(windowTitle());
    // The page name is requested before the report's validity is checked, and the page is written
    // only when the report is valid.
    const std::string nom = rapport->NomLibre(kSouchePageSegments, kExtensionPage, true);
    // By short-circuit order, an invalid report skips the write and, like a failed write, shows a
    // warning with the native path and returns false.
    if (!rapport->Valide() ||
        !EcritPageRapport(rapport->Dossier() + nom, PageHtmlSegments(m_store, titre))) {
        Message(this, QMessageBox::Warning, windowTitle(),
                Tr("La page du rapport ne peut être écrite : ") +
                    DeCheminNatif(rapport->Dossier() + nom),
                QMessageBox::Ok);
        return false;
    }
    // On success the result is whatever AjouteEntree returns for the title, the page name and a
    // single-space text.
    return rapport->AjouteEntree(titre, nom, " ");
}

} // namespace morvix::ui
