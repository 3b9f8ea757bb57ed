/*
 * Builds the docked window for one list of specificity results. The list is either a PrimSpec the
 * window owns, for a partition, or a plain results vector, for sections; Resultats chooses between
 * them. construit lays out two heading labels, the order radio buttons, the report button, the
 * colour pastille and the table, all fed by one ModeleSpecGrp. The pastille's colour and the radio
 * choice go to the model, which applies them to drags and row order. AjouteRapport turns the
 * results into an HTML page with a numbered file name. For a partition, it also adds a command
 * line built from the partition's settings.
 */
#include "partitions/TFenSpecGrp.h"

#include "ExportTableau.h"
#include "Interaction.h"
#include "LibelleElide.h"
#include "Pastille.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "mainwindow/Glyphes.h"
#include "mainwindow/TFenPrinc.h"
#include "partitions/ModeleSpecGrp.h"
#include "partitions/PagesPartition.h"
#include "partitions/PagesRapport.h"
#include "partitions/Partition.h"
#include "partitions/TextesPartition.h"
#include "report/Rapport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morvix::ui {

namespace {
constexpr uint32_t kNoir = 0x000000;
}

// m_base is read from spec before the move and m_partition from m_spec after it. This works
// because the members are declared in that order. construit must run before SetCouleurPastille,
// which uses the model and the pastille.
TFenSpecGrp::TFenSpecGrp(TFenPrinc &fen, std::unique_ptr<PrimSpec> spec, QWidget *parent)
    : QWidget(parent), m_fen(fen), m_base(spec->LaPartition().Base()), m_spec(std::move(spec)),
      m_partition(&m_spec->LaPartition()) {
    construit();
    SetCouleurPastille(CouleurPastillePartition(*m_partition));
    setWindowTitle(Tr("Spécifs - Part : ") +
                   DeCp1252(m_base.RetourneGraphie(m_partition->Cle, false)));
}

// Here m_spec and m_partition stay null, so Resultats returns the sections vector and the report
// page gets no key and no command.
TFenSpecGrp::TFenSpecGrp(TFenPrinc &fen, const charg1 &base, std::vector<ResSpec> resultats,
                         QWidget *parent)
    : QWidget(parent), m_fen(fen), m_base(base), m_resultatsSections(std::move(resultats)) {
    construit();
    SetCouleurPastille(kNoir);
    setWindowTitle(Tr("Spécifs - Sections"));
}

TFenSpecGrp::~TFenSpecGrp() = default;

// Picks the owned PrimSpec's results when there is one, else the sections vector.
const std::vector<ResSpec> &TFenSpecGrp::Resultats() const {
    return m_spec ? m_spec->Resultats() : m_resultatsSections;
}

void TFenSpecGrp::construit() {
    setObjectName(QStringLiteral("FenSpecGrp"));
    setWindowFlag(Qt::Tool);
    setMinimumWidth(150);
    resize(286, 400);
    // The model is built from Resultats() at this point, so the results must already be in place.
    m_modele = new ModeleSpecGrp(m_base, Resultats(), this);

    // One line each, however many parts: the full lists are in the tooltip.
    m_lbCorpRef = new LibelleElide;
    m_lbCorpRef->setObjectName(QStringLiteral("LbCorpRef"));
    m_lbParties = new LibelleElide;
    m_lbParties->setObjectName(QStringLiteral("LbParties"));
    auto *lbSpecif = new QLabel(Tr("Spécificités"));
    m_positives = new QRadioButton(Tr("positives"));
    m_positives->setObjectName(QStringLiteral("RbPositives"));
    m_positives->setToolTip(Tr("Afficher les spécificités positives en premier"));
    m_positives->setChecked(true);
    m_negatives = new QRadioButton(Tr("négatives"));
    m_negatives->setObjectName(QStringLiteral("RbNegatives"));
    m_negatives->setToolTip(Tr("Afficher les spécificités négatives en premier"));
    // Only positives is connected: the radio buttons are auto-exclusive, so ticking negatives
    // unticks positives and sends false.
    connect(m_positives, &QRadioButton::toggled, this,
            [this](bool on) { m_modele->SetPositives(on); });
    m_btnRapport = new QToolButton;
    m_btnRapport->setObjectName(QStringLiteral("BtnAjouteRap"));
    m_btnRapport->setAutoRaise(true);
    m_btnRapport->setIcon(IconeGlyphe(Glyphe::AjouteRap));
    m_btnRapport->setIconSize(QSize(24, 24));
    m_btnRapport->setToolTip(Tr("Ajouter au rapport"));
    m_btnRapport->setAccessibleName(Tr("Ajouter au rapport"));
    connect(m_btnRapport, &QToolButton::clicked, this, [this] { AjouteRapport(); });
    m_pastille = new Pastille;
    m_pastille->setObjectName(QStringLiteral("ShPastille"));
    m_pastille->setFixedSize(36, 36);
    m_pastille->setToolTip(Tr("Couleur d'affichage des éléments de la liste\naprès projection."));
    m_pastille->setAccessibleName(Tr("Couleur d'affichage des éléments de la liste"));
    // A colour picked on the pastille reaches the model, which applies it to later drags.
    connect(m_pastille, &Pastille::CouleurChangee, this,
            [this](uint32_t couleur) { m_modele->SetCouleur(couleur); });

    m_liste = new TableVideExpliquee;
    m_liste->setObjectName(QStringLiteral("ListResu"));
    m_liste->setAccessibleName(Tr("Spécificités"));
    m_liste->setModel(m_modele);
    // The model needs the view as the source of its drags.
    m_modele->SetSource(m_liste);
    PrepareListeGlissee(m_liste);
    // Each column at least as wide as its header in any language.
    for (int c = ModeleSpecGrp::ColTerme; c < ModeleSpecGrp::NbColonnes; ++c) {
        const QString titre = m_modele->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        m_liste->setColumnWidth(c, std::max(c == ModeleSpecGrp::ColTerme ? 100 : 40,
                                            m_liste->fontMetrics().horizontalAdvance(titre) + 14));
    }
    // The term takes what the numbers leave of the docked width.
    m_liste->horizontalHeader()->setMinimumSectionSize(40);
    m_liste->horizontalHeader()->setSectionResizeMode(ModeleSpecGrp::ColTerme,
                                                      QHeaderView::Stretch);
    InstalleExportTableau(m_liste, QStringLiteral("specificites.tsv"));

    auto *textes = new QVBoxLayout;
    textes->addWidget(m_lbCorpRef);
    textes->addWidget(m_lbParties);
    textes->addStretch(1);
    auto *haut = new QHBoxLayout;
    haut->addLayout(textes, 1);
    haut->addWidget(m_btnRapport, 0, Qt::AlignTop);
    haut->addWidget(m_pastille, 0, Qt::AlignTop);
    auto *radios = new QHBoxLayout;
    radios->addWidget(lbSpecif);
    radios->addWidget(m_positives);
    radios->addWidget(m_negatives);
    radios->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(haut);
    layout->addLayout(radios);
    layout->addWidget(m_liste, 1);
}

void TFenSpecGrp::SetRaisonVide(const QString &raison) { m_liste->SetRaisonVide(raison); }

uint32_t TFenSpecGrp::CouleurPastille() const { return m_modele->Couleur(); }

// Sets the model and the pastille together, so drags and the swatch show the same colour.
void TFenSpecGrp::SetCouleurPastille(uint32_t couleur) {
    m_modele->SetCouleur(couleur);
    m_pastille->SetCouleur(couleur);
}

void TFenSpecGrp::SetEntetes(const QString &corpRef, const QString &parties,
                             const QString &infobulle) {
    m_lbCorpRef->setText(corpRef);
    m_lbParties->setText(parties);
    m_lbCorpRef->setToolTip(infobulle);
    m_lbParties->setToolTip(infobulle);
}

// The page brought forward is the last one of the left page control.
void TFenSpecGrp::Montre() {
    m_fen.Docke(this);
    m_fen.ListesGauche()->setCurrentIndex(m_fen.ListesGauche()->count() - 1);
    show();
}

bool TFenSpecGrp::AjouteRapport() {
    Rapport *rapport = m_fen.RapportCourant();
    if (rapport == nullptr) {
        return false;
    }
    // With spf0.html to spf2.html taken, n is 3: the file is spf3.html and the title ends in (4).
    const int32_t n = NumeroLibre(*rapport, "spf", ".html");
    std::string cle;
    if (m_partition != nullptr) {
        cle = m_base.RetourneGraphie(m_partition->Cle, false);
    }
    // entete points at the local cle, which outlives the PageSpecGrp call. Sections pass no key.
    EntetePageSpec entete{VersCp1252(windowTitle()), m_base.NomBase(),
                          m_partition != nullptr ? &cle : nullptr, VersCp1252(m_lbParties->text())};
    const std::string page = PageSpecGrp(m_base, Resultats(), entete);
    const std::string titre =
        entete.Titre + " " + entete.TexteParties + "(" + std::to_string(n + 1) + ")";
    // The command of a partition's list: its target parts against its ticked ones.
    std::string commande;
    if (m_partition != nullptr) {
        std::string cibles, reference;
        // Labels are comma-joined: with parts A and C selected, cibles is A,C.
        for (int32_t q = 0; q < m_partition->NbParties; ++q) {
            const std::string libelle = m_partition->Libelle(q);
            if (m_partition->Selec[static_cast<size_t>(q)])
                cibles += (cibles.empty() ? "" : ",") + libelle;
            if (m_partition->Cochee[static_cast<size_t>(q)])
                reference += (reference.empty() ? "" : ",") + libelle;
        }
        commande =
            LigneCommande({"specif", m_base.NomBase() + ".par", cle, "--parts", cibles,
                           "--reference", reference, "--seuil", std::to_string(m_partition->Seuil),
                           "--frqmin", std::to_string(m_partition->FrqMin)});
    }
    return EnregistrePage(this, *rapport, "spf" + std::to_string(n) + ".html", page, titre,
                          commande);
}

bool TFenSpecGrp::event(QEvent *event) {
    // A WM_AJOUTE_RAPPORT event adds the page and is consumed. Other events go to QWidget.
    if (event->type() == WM_AJOUTE_RAPPORT) {
        AjouteRapport();
        return true;
    }
    return QWidget::event(event);
}

} // namespace morvix::ui
