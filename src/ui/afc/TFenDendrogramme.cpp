/*
 * Builds the clustering window: a toolbar with the class count, a class chooser and a picture
 * export, above tabs holding the scrollable tree and the merges table. The view owns the cut. When
 * it reports a change, coupeChangee copies the class count into the spin box and rebuilds the
 * class list. When the user types a count, the view moves to the height giving that many classes,
 * and its change signal completes the loop. The tree and the table both read the m_cah stored in
 * this window.
 */
#include "afc/TFenDendrogramme.h"

#include "ExportDonnees.h"
#include "ExportTableau.h"
#include "Texte.h"
#include "Traduction.h"
#include "afc/ModeleFusions.h"
#include "afc/VueDendrogramme.h"
#include "base/charg1.h"
#include "exportation/DonneesGraphiques.h"
#include "mainwindow/Evenements.h"
#include "partitions/Partition.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvix::ui {

namespace {

// One name per point; points past the partition's parts keep empty names, and a negative count
// gives an empty list.
std::vector<QString> nomsParties(const Partition &partition, int32_t nbPoints) {
    std::vector<QString> noms(static_cast<size_t>(std::max(nbPoints, 0)));
    for (int32_t j = 0; j < nbPoints && j < partition.NbParties; ++j) {
        noms[static_cast<size_t>(j)] = DeCp1252(partition.Libelle(j));
    }
    return noms;
}

} // namespace

TFenDendrogramme::TFenDendrogramme(Partition &partition, ResultatCah cah,
                                   FournisseurRapport rapport, QWidget *parent)
    : QWidget(parent), m_partition(partition), m_cah(std::move(cah)),
      m_dendro(std::make_unique<Dendrogramme>(m_cah)), m_rapport(std::move(rapport)),
      m_nbClasses(new QSpinBox), m_classe(new QComboBox), m_table(new QTableView),
      m_onglets(new QTabWidget) {
    setObjectName(QStringLiteral("TFenDendrogramme"));
    setWindowTitle(Tr("Classification - ") +
                   DeCp1252(partition.Base().RetourneGraphie(partition.Cle, false)));
    const std::vector<QString> noms = nomsParties(partition, m_cah.NbPoints);
    m_vue = new VueDendrogramme(*m_dendro, noms);
    m_modele = new ModeleFusions(m_cah, noms, this);

    auto *libClasses = new QLabel(Tr("Classes :"));
    m_nbClasses->setObjectName(QStringLiteral("EdNbClasses"));
    // From 1 to the number of leaves; a tree with no leaf still allows 1.
    m_nbClasses->setRange(1, std::max(1, m_dendro->NbFeuilles()));
    m_nbClasses->setAccessibleName(Tr("Nombre de classes"));
    libClasses->setBuddy(m_nbClasses);
    auto *libClasse = new QLabel(Tr("Classe :"));
    m_classe->setObjectName(QStringLiteral("CbClasse"));
    m_classe->setAccessibleName(Tr("Classe"));
    libClasse->setBuddy(m_classe);
    auto *cocher = new QToolButton;
    cocher->setObjectName(QStringLiteral("BtnCocherClasse"));
    cocher->setText(Tr("Cocher ses parties"));
    cocher->setToolTip(Tr("Coche dans la partition les parties de la classe choisie"));
    // The combo box's current index is the 0-based class.
    connect(cocher, &QToolButton::clicked, this, [this] { CocheClasse(m_classe->currentIndex()); });
    auto *image = new QToolButton;
    image->setObjectName(QStringLiteral("BtnImage"));
    QAction *actionImage = ActionExportImage(m_vue, m_vue->Dessin(), QStringLiteral("cah.svg"));
    image->setDefaultAction(actionImage);
    // The tree's context menu, as every chart's: its picture and its merges as CSV.
    std::vector<std::string> nomsUtf8;
    for (const QString &nom : noms) {
        nomsUtf8.push_back(nom.toStdString());
    }
    m_actionDonnees = ActionExportDonnees(
        m_vue, [this, nomsUtf8] { return CsvFusions(m_cah, nomsUtf8); },
        QStringLiteral("cah-fusions.csv"));
    m_vue->addAction(actionImage);
    m_vue->addAction(m_actionDonnees);
    m_vue->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *barre = new QHBoxLayout;
    barre->addWidget(libClasses);
    barre->addWidget(m_nbClasses);
    barre->addSpacing(12);
    barre->addWidget(libClasse);
    barre->addWidget(m_classe);
    barre->addWidget(cocher);
    barre->addStretch(1);
    barre->addWidget(image);

    auto *defile = new QScrollArea;
    defile->setObjectName(QStringLiteral("DefileDendrogramme"));
    defile->setWidgetResizable(true);
    defile->setWidget(m_vue);
    // Pinned to the preferred height so the resizable scroll area scrolls instead of squeezing the
    // tree.
    m_vue->setMinimumHeight(m_vue->sizeHint().height());
    m_table->setObjectName(QStringLiteral("ListFusions"));
    m_table->setAccessibleName(Tr("Fusions"));
    m_table->setModel(m_modele);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    InstalleExportTableau(m_table, QStringLiteral("cah.tsv"));
    m_onglets->addTab(defile, Tr("Dendrogramme"));
    m_onglets->addTab(m_table, Tr("Fusions"));

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(2, 2, 2, 2);
    col->addLayout(barre);
    col->addWidget(m_onglets, 1);

    connect(m_vue, &VueDendrogramme::CoupeChangee, this, [this] { coupeChangee(); });
    connect(m_nbClasses, &QSpinBox::valueChanged, this, [this](int k) {
        // The cut moves only when the typed count differs from the view's.
        if (k != m_vue->NbClasses()) {
            m_vue->SetCoupe(m_dendro->HauteurPourClasses(k));
        }
    });
    // Fills the spin box and the class list for the view's initial cut, since no change signal has
    // fired yet.
    coupeChangee();
    resize(700, 500);
}

TFenDendrogramme::~TFenDendrogramme() = default;

void TFenDendrogramme::coupeChangee() {
    const int k = m_vue->NbClasses();
    {
        // Blocked so that setting the value does not move the cut again through the valueChanged
        // handler.
        const QSignalBlocker bloque(m_nbClasses);
        m_nbClasses->setValue(k);
    }
    // Keeps the chosen class across rebuilds, clamped to the new range. Index 4 (class 5) with k 3
    // becomes clamp(4, 0, 2) = 2, class 3. An empty list's -1 becomes 0.
    const int avant = m_classe->currentIndex();
    m_classe->clear();
    for (int c = 0; c < k; ++c) {
        QPixmap pastille(12, 12);
        // Each swatch uses CouleurClasse of the class's 0-based index.
        pastille.fill(CouleurQt(CouleurClasse(c)));
        m_classe->addItem(QIcon(pastille), Tr("Classe %1").arg(c + 1));
    }
    m_classe->setCurrentIndex(std::clamp(avant, 0, std::max(0, k - 1)));
}

void TFenDendrogramme::CocheClasse(int32_t classe) {
    const auto &feuilles = m_dendro->Feuilles();
    const auto &classes = m_vue->Classes();
    // Leaf k is part feuilles[k], and classes[k] is its class at the current cut. Parts past
    // Cochee's size are skipped. Parts that get unticked also lose their selection.
    for (size_t k = 0; k < feuilles.size() && k < classes.size(); ++k) {
        const auto j = static_cast<size_t>(feuilles[k]);
        if (j < m_partition.Cochee.size()) {
            m_partition.Cochee[j] = classes[k] == classe;
            if (!m_partition.Cochee[j]) {
                m_partition.Selec[j] = false;
            }
        }
    }
}

void TFenDendrogramme::AjouteAuRapport() {
    const std::string cle = m_partition.Base().RetourneGraphie(m_partition.Cle, false);
    // Built as Unicode, then converted to Windows-1252 like the other texts given to the report.
    const std::string commentaire =
        VersCp1252(Tr("Classification ascendante hiérarchique (critère de Ward) de %1 parties "
                      "en %2 classes")
                       .arg(m_dendro->NbFeuilles())
                       .arg(m_vue->NbClasses()));
    // The picture comes from the same Dessin as the picture export, so the report shows what is on
    // screen.
    AjouteImageAuRapport(this, m_rapport, ImageDessin(m_vue->Dessin()), "img-cah-" + cle,
                         VersCp1252(windowTitle()), commentaire);
}

bool TFenDendrogramme::event(QEvent *event) {
    // The add-to-report request arrives as a custom event and is consumed here.
    if (event->type() == WM_AJOUTE_RAPPORT) {
        AjouteAuRapport();
        return true;
    }
    return QWidget::event(event);
}

} // namespace morvix::ui
