/*
 * Builds the correspondence-analysis window: a stack of three pages (eigenvalue histogram, factor
 * table, factorial map) with a fixed-width tool panel on the right. The panel switches pages,
 * picks the colouring or selection tool, relabels parts by name or by id, and passes the partition
 * to the dialog callbacks held in ServicesAfc. The window owns the point list, and both the table
 * model and the map hold references to it. Axis choices go through TListePoints, which may refuse
 * them, before the map is laid out again. A WM_AJOUTE_RAPPORT event adds whichever page is showing
 * to the report.
 */
#include "afc/TFenGrapheAFC.h"

#include "util/DossierPrive.h"

#include "ExportTableau.h"
#include "GrilleCouleurs.h"
#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "VueGraphique.h"
#include "afc/ModeleFacteurs.h"
#include "afc/TListePoints.h"
#include "afc/TableFacteurs.h"
#include "afc/VueCarteAFC.h"
#include "base/charg1.h"
#include "groups/VentilationTgen.h"
#include "mainwindow/Evenements.h"
#include "partitions/PagesRapport.h"
#include "partitions/Partition.h"
#include "report/Rapport.h"
#include "report/RapportOutils.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace morvix::ui {

namespace {

// Numbers report images across every map window. Only AjouteAuRapport increments it, and only for
// images, so each image gets a distinct suffix.
int32_t s_compteurImages = 0;
// Incremented once per constructed window to give Numero(), so a map built later always has a
// higher number than any earlier one.
int64_t s_numeroCarte = 0;
// Orange, 0x00BBGGRR.
constexpr uint32_t kCouleurValeursPropres = 0x4B73F7;

// Draws the colouring tool's 24x24 icon at run time: a thick round-capped handle, then a filled
// bristle shape made of two cubic curves.
QIcon iconePinceau() {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x50, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(20, 3, 10, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0xC0));
    QPainterPath touffe;
    touffe.moveTo(10, 11);
    touffe.cubicTo(4, 12, 6, 18, 2, 22);
    touffe.cubicTo(8, 21, 12, 18, 12, 13);
    p.drawPath(touffe);
    return QIcon(pm);
}

// Draws the selection tool's icon as a closed arrow path, filled white with a one-pixel black
// outline.
QIcon iconeFleche() {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath f;
    f.moveTo(6, 3);
    f.lineTo(6, 19);
    f.lineTo(10, 15);
    f.lineTo(13, 21);
    f.lineTo(15, 20);
    f.lineTo(12, 14);
    f.lineTo(18, 14);
    f.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(f);
    return QIcon(pm);
}

// The object name is what Bouton() and MontrePage() look buttons up by. The tooltip falls back to
// the visible text when no bubble text is given.
QToolButton *bouton(const char *nom, const QString &texte, const QString &bulle = {}) {
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(nom));
    b->setText(texte);
    b->setToolTip(bulle.isEmpty() ? texte : bulle);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace

int32_t TFenGrapheAFC::CompteurImages() { return s_compteurImages; }

void TFenGrapheAFC::SetEchange(std::string dossier,
                               std::shared_ptr<const DossierPrive> proprietaire) {
    m_dossier = std::move(dossier);
    m_proprietaireDossier = std::move(proprietaire);
}

// Pages are added to the stack in the order of the Page enum, so a stack index equals its Page
// value. The widgets created in the initializer list get their parents later, from the layouts.
TFenGrapheAFC::TFenGrapheAFC(Partition &partition, std::unique_ptr<TListePoints> points,
                             std::vector<int64_t> valeursPropres, ServicesAfc services,
                             QWidget *parent)
    : QWidget(parent), m_partition(partition), m_points(std::move(points)),
      m_services(std::move(services)), m_numero(++s_numeroCarte), m_pages(new QStackedWidget),
      m_histogramme(new QChart), m_table(new QTableView), m_cbAxeX(new QComboBox),
      m_cbAxeY(new QComboBox), m_etat(new QLabel), m_grille(new GrilleCouleurs),
      m_rbNom(new QRadioButton), m_rbId(new QRadioButton) {
    setObjectName(QStringLiteral("FenGrapheAFC"));
    // The window deletes itself on close, and its point list goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Analyse factorielle des correspondances - ") +
                   DeCp1252(partition.Base().RetourneGraphie(partition.Cle, false)));
    setMinimumSize(100, 120);
    resize(800, 560);

    // Histogram page.
    m_histogramme->setTitle(Tr("Histogramme des valeurs propres"));
    m_histogramme->legend()->setVisible(false);
    // The gradient runs top to bottom in the chart's own bounding box, so it scales with the
    // chart.
    QLinearGradient degrade(0, 0, 0, 1);
    degrade.setCoordinateMode(QGradient::ObjectBoundingMode);
    degrade.setColorAt(0, QColor(0xF4, 0xF8, 0xFF));
    degrade.setColorAt(1, QColor(0xC8, 0xD4, 0xE8));
    m_histogramme->setBackgroundBrush(degrade);
    m_vueHisto = new VueGraphique(m_histogramme, QStringLiteral("valeurs-propres.svg"));
    m_vueHisto->setObjectName(QStringLiteral("GrapheVP"));
    // Called once the chart is styled; it replaces any series and axes already present.
    ConstruitHistogramme(valeursPropres);
    m_pages->addWidget(m_vueHisto);

    // Factor table page.
    m_modele = new ModeleFacteurs(*m_points, this);
    m_table->setObjectName(QStringLiteral("ListeFacteurs"));
    m_table->setAccessibleName(Tr("Facteurs"));
    m_table->setModel(m_modele);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 4 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    InstalleExportTableau(m_table, QStringLiteral("facteurs.tsv"));
    m_pages->addWidget(m_table);

    // Map page: the axis lists above the map, the status line below.
    auto *pageCarte = new QWidget;
    m_carte = new VueCarteAFC(partition, *m_points);
    m_carte->SetPartitionLibre(m_services.partitionLibre);
    // Both lists show factors counting from 1, while an item's index is the 0-based factor that
    // ChangeAxe and TListePoints use. With NbFact 3, index 2 reads "3".
    for (QComboBox *cb : {m_cbAxeX, m_cbAxeY}) {
        for (int32_t f = 1; f <= m_points->NbFact; ++f) {
            cb->addItem(QString::number(f));
        }
    }
    m_cbAxeX->setObjectName(QStringLiteral("cbAxeX"));
    m_cbAxeY->setObjectName(QStringLiteral("cbAxeY"));
    m_cbAxeX->setToolTip(Tr("Facteur affecté à l'axe X"));
    m_cbAxeY->setToolTip(Tr("Facteur affecté à l'axe Y"));
    m_cbAxeX->setCurrentIndex(m_points->FacteurX());
    m_cbAxeY->setCurrentIndex(m_points->FacteurY());
    // activated fires only on a user's choice, not on setCurrentIndex, so ChangeAxe resetting the
    // index does not call it again.
    connect(m_cbAxeX, &QComboBox::activated, this, &TFenGrapheAFC::cbAxeXChange);
    connect(m_cbAxeY, &QComboBox::activated, this, &TFenGrapheAFC::cbAxeYChange);
    auto *image = new QToolButton;
    image->setObjectName(QStringLiteral("BtnImage"));
    image->setDefaultAction(m_carte->ActionImage());
    auto *axes = new QHBoxLayout;
    axes->addWidget(new QLabel(Tr("Axe horizontal :")));
    axes->addWidget(m_cbAxeX);
    axes->addSpacing(12);
    axes->addWidget(new QLabel(Tr("Axe vertical :")));
    axes->addWidget(m_cbAxeY);
    axes->addStretch(1);
    // Zoom: the wheel and the keys do the same on the map itself.
    const struct {
        const char *nom;
        QString texte, nom2, aide;
        std::function<void()> action;
    } zooms[] = {
        {"BtnZoomPlus", QStringLiteral("+"), Tr("Zoom avant"), Tr("Zoom avant (molette, touche +)"),
         [this] {
             // Zooms about the widget's centre in pixels. 1.25 and 0.8 are reciprocal factors, so
             // "+" then "−" asks for the original scale.
             m_carte->Zoome(1.25, QPointF(m_carte->width() / 2.0, m_carte->height() / 2.0));
         }},
        {"BtnZoomMoins", QStringLiteral("\u2212"), Tr("Zoom arrière"),
         Tr("Zoom arrière (molette, touche -)"),
         [this] { m_carte->Zoome(0.8, QPointF(m_carte->width() / 2.0, m_carte->height() / 2.0)); }},
        {"BtnToutVoir", Tr("Tout voir"), Tr("Tout voir"),
         Tr("Toute la carte (touche 0) ; Maj+glisser : zoomer sur un rectangle ; bouton du "
            "milieu : déplacer la vue ; Alt+glisser : déplacer une étiquette"),
         [this] { m_carte->ToutVoir(); }},
    };
    // Each button's accessible name is set apart from its visible text, because "+" and "−" are
    // bare symbols.
    for (const auto &z : zooms) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(z.nom));
        b->setText(z.texte);
        b->setToolTip(z.aide);
        b->setAccessibleName(z.nom2);
        connect(b, &QToolButton::clicked, this, z.action);
        axes->addWidget(b);
    }
    m_masquees = new QLabel;
    m_masquees->setObjectName(QStringLiteral("LbMasquees"));
    // The label stays empty when nothing is hidden; otherwise it shows the count, so 12 hidden
    // labels give "12 étiquettes masquées…".
    connect(m_carte, &VueCarteAFC::EtiquettesMasquees, this, [this](int n) {
        m_masquees->setText(n == 0 ? QString()
                                   : Tr("%1 étiquettes masquées faute de place : zoomez").arg(n));
    });
    axes->addWidget(m_masquees);
    axes->addWidget(image);
    m_etat->setObjectName(QStringLiteral("LigneEtat"));
    m_etat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_etat->setMinimumWidth(10);
    auto *colCarte = new QVBoxLayout(pageCarte);
    colCarte->setContentsMargins(2, 2, 2, 2);
    colCarte->addLayout(axes);
    colCarte->addWidget(m_carte, 1);
    colCarte->addWidget(m_etat);
    // Hover text goes straight to the status line, which ChangeAxe also writes to. The next hover
    // replaces its message.
    connect(m_carte, &VueCarteAFC::Survol, m_etat, &QLabel::setText);
    m_pages->addWidget(pageCarte);

    // The pages take all spare width; the tool panel next to them has a fixed width of 76 pixels.
    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(m_pages, 1);
    // PanneauOutils needs m_carte to exist already: it sets the map's colour and wires the tool
    // buttons to it.
    ligne->addWidget(PanneauOutils());

    // Must follow both the map and the panel. It sets labels on the model and the map (whose
    // layout depends on label sizes), and it checks one of the radio buttons.
    ModeEtiquettes(false);
    // Starts on the map page and checks that page's panel button.
    MontrePage(PageGraphiques);
}

TFenGrapheAFC::~TFenGrapheAFC() = default;

QWidget *TFenGrapheAFC::PanneauOutils() {
    auto *panneau = new QWidget;
    panneau->setObjectName(QStringLiteral("PanneauOutils"));
    panneau->setFixedWidth(76);
    auto *col = new QVBoxLayout(panneau);
    col->setContentsMargins(4, 4, 4, 4);
    m_grille->setFixedHeight(128);
    m_grille->setToolTip(Tr("Couleur des parties"));
    connect(m_grille, &GrilleCouleurs::CouleurChoisie, this, &TFenGrapheAFC::GrilleCoulChange);
    col->addWidget(m_grille);
    // The map starts with the grid's current colour, so the first colouring click has one.
    m_carte->SetCouleur(m_grille->Avant());

    QToolButton *pinceau = bouton("BtnPinceau", QString(), Tr("Coloriage"));
    pinceau->setIcon(iconePinceau());
    pinceau->setAccessibleName(Tr("Coloriage"));
    QToolButton *selec = bouton("BtnSelec", QString(), Tr("Sélection"));
    selec->setIcon(iconeFleche());
    selec->setAccessibleName(Tr("Sélection"));
    // The group is exclusive, so checking one tool unchecks the other.
    auto *outils = new QButtonGroup(panneau);
    for (QToolButton *b : {pinceau, selec}) {
        b->setCheckable(true);
        outils->addButton(b);
    }
    // Checked directly, without a click, so SetMode is not called here.
    selec->setChecked(true);
    connect(pinceau, &QToolButton::clicked, this,
            [this] { m_carte->SetMode(ModeCarte::Coloriage); });
    connect(selec, &QToolButton::clicked, this, [this] { m_carte->SetMode(ModeCarte::Selection); });
    auto *paire = new QHBoxLayout;
    paire->addWidget(pinceau);
    paire->addWidget(selec);
    col->addLayout(paire);

    QToolButton *spf = bouton("SpfButton", Tr("Spécifs"));
    connect(spf, &QToolButton::clicked, this, [this] {
        if (m_services.specifs) {
            m_services.specifs(m_partition);
        }
    });
    QToolButton *afc = bouton("BtnAFC", Tr("AFC"));
    // AFC and CAH both open the same afc service on the partition.
    QToolButton *cah = bouton("SpeedButton5", Tr("CAH"));
    for (QToolButton *b : {afc, cah}) {
        connect(b, &QToolButton::clicked, this, [this] {
            if (m_services.afc) {
                m_services.afc(m_partition);
            }
        });
    }
    QToolButton *evol =
        bouton("BtnSpEvol", Tr("Sp ch ev"),
               Tr("Calcul des spécificités évolutives et chronologiques pour la partition"));
    connect(evol, &QToolButton::clicked, this, &TFenGrapheAFC::BtnSpEvolClick);
    for (QToolButton *b : {spf, afc, cah, evol}) {
        col->addWidget(b);
    }
    col->addSpacing(8);

    // Button ids 0 to 2 match the Page values, which lets idClicked cast straight to Page.
    auto *pages = new QButtonGroup(panneau);
    const std::pair<const char *, QString> noms[] = {
        {"BtnVP", Tr("VP")}, {"BtnFacteurs", Tr("Facteurs")}, {"BtnGraphiques", Tr("Graphiques")}};
    for (int i = 0; i < 3; ++i) {
        QToolButton *b = bouton(noms[i].first, noms[i].second);
        b->setCheckable(true);
        pages->addButton(b, i);
        col->addWidget(b);
    }
    connect(pages, &QButtonGroup::idClicked, this,
            [this](int id) { MontrePage(static_cast<Page>(id)); });
    col->addSpacing(8);

    m_rbNom->setObjectName(QStringLiteral("RBNom"));
    m_rbNom->setText(Tr("Nom"));
    m_rbId->setObjectName(QStringLiteral("RBId"));
    m_rbId->setText(Tr("Id"));
    // Names are the default labels, matching m_identifiants starting false.
    m_rbNom->setChecked(true);
    connect(m_rbNom, &QRadioButton::clicked, this, [this] { ModeEtiquettes(false); });
    connect(m_rbId, &QRadioButton::clicked, this, [this] { ModeEtiquettes(true); });
    col->addWidget(m_rbNom);
    col->addWidget(m_rbId);
    col->addStretch(1);
    return panneau;
}

// Searches every descendant by object name; returns null when no button has that name.
QToolButton *TFenGrapheAFC::Bouton(const char *nom) const {
    return findChild<QToolButton *>(QString::fromLatin1(nom));
}

// Safe to call again: it first drops the old series and deletes the old axes. removeAxis only
// releases an axis, it does not free it.
void TFenGrapheAFC::ConstruitHistogramme(const std::vector<int64_t> &valeurs) {
    m_histogramme->removeAllSeries();
    for (QAbstractAxis *a : m_histogramme->axes()) {
        m_histogramme->removeAxis(a);
        delete a;
    }
    auto *serie = new QHorizontalBarSeries;
    auto *barres = new QBarSet(Tr("Valeurs propres"));
    const QColor orange = CouleurQt(kCouleurValeursPropres);
    barres->setColor(orange);
    barres->setBorderColor(orange.darker(130));
    barres->setLabelColor(Qt::black);
    QStringList libelles;
    // max starts at 1, so an empty or all-zero list still gets a non-empty axis range.
    double max = 1;
    for (const BarreValeurPropre &b : BarresValeursPropres(valeurs)) {
        barres->append(static_cast<double>(b.Valeur));
        libelles << QString::fromStdString(b.Libelle);
        max = std::max(max, static_cast<double>(b.Valeur));
    }
    serie->append(barres);
    serie->setLabelsVisible(true);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    serie->setLabelsFormat(QStringLiteral("@value"));
    m_histogramme->addSeries(serie);
    auto *axeFacteurs = new QBarCategoryAxis;
    axeFacteurs->append(libelles);
    auto *axeValeurs = new QValueAxis;
    // Room right of the longest bar for its value.
    const double pas = PasAxe(max * 1.15);
    // Ticks are anchored at 0 and placed every step, so they line up with the rounded upper bound.
    axeValeurs->setTickType(QValueAxis::TicksDynamic);
    axeValeurs->setTickAnchor(0);
    axeValeurs->setTickInterval(pas);
    axeValeurs->setRange(0, std::ceil(max * 1.15 / pas) * pas);
    axeValeurs->setLabelFormat(QStringLiteral("%.0f"));
    m_histogramme->addAxis(axeFacteurs, Qt::AlignLeft);
    m_histogramme->addAxis(axeValeurs, Qt::AlignBottom);
    serie->attachAxis(axeFacteurs);
    serie->attachAxis(axeValeurs);
}

// page indexes both the stack and the name table directly, so it must lie between 0 and 2. The
// button lookup finds nothing before the panel exists.
void TFenGrapheAFC::MontrePage(Page page) {
    m_pages->setCurrentIndex(page);
    const char *noms[] = {"BtnVP", "BtnFacteurs", "BtnGraphiques"};
    if (QToolButton *b = Bouton(noms[page])) {
        b->setChecked(true);
    }
}

TFenGrapheAFC::Page TFenGrapheAFC::PageCourante() const {
    return static_cast<Page>(m_pages->currentIndex());
}

// Asks the point list to put the factor on one axis. Whatever it answers, the list is reset to the
// factor actually in use. A refusal gets a message only when the factor is neither the current one
// nor the other axis's. With X on 0 and Y on 1, choosing 1 for X is refused silently; choosing 4
// is refused and reports factor 5.
void TFenGrapheAFC::ChangeAxe(QComboBox *liste, int facteur, bool horizontal) {
    const bool ok = horizontal ? m_points->ChoisitAxeX(facteur) : m_points->ChoisitAxeY(facteur);
    const int actuel = horizontal ? m_points->FacteurX() : m_points->FacteurY();
    if (!ok) {
        const int autre = horizontal ? m_points->FacteurY() : m_points->FacteurX();
        // A factor beyond the rank of the table puts every point at 0.
        if (facteur != autre && facteur != actuel) {
            m_etat->setText(
                Tr("Tous les points ont la même coordonnée sur le facteur %1").arg(facteur + 1));
        }
        liste->setCurrentIndex(actuel);
        return;
    }
    liste->setCurrentIndex(actuel);
    // Actualise frames all points again and drops manual label offsets, since they were placed for
    // the old axes.
    m_carte->Actualise();
}

void TFenGrapheAFC::cbAxeXChange(int facteur) { ChangeAxe(m_cbAxeX, facteur, true); }
void TFenGrapheAFC::cbAxeYChange(int facteur) { ChangeAxe(m_cbAxeY, facteur, false); }

// Remembers the mode for the report's factor table and checks the matching radio, so calls from
// code show too. The model gets a copy of the labels; the map takes the vector itself.
void TFenGrapheAFC::ModeEtiquettes(bool identifiants) {
    m_identifiants = identifiants;
    (identifiants ? m_rbId : m_rbNom)->setChecked(true);
    std::vector<std::string> libelles = LibellesParties(m_partition, identifiants);
    m_modele->SetLibelles(libelles);
    m_carte->SetLibelles(std::move(libelles));
}

// In colouring mode a colour only changes the map's brush. In selection mode it also selects the
// parts of that colour, unless the partition is busy, which gives a beep. The snapshot taken
// beforehand lets only the changed boxes repaint.
void TFenGrapheAFC::GrilleCoulChange(uint32_t couleur) {
    m_carte->SetCouleur(couleur);
    if (m_carte->Mode() == ModeCarte::Selection) {
        if (!m_carte->PartitionLibre()) {
            Bip();
            return;
        }
        const VueCarteAFC::Etat avant = m_carte->EtatParties();
        SelectionneParCouleur(m_partition, couleur);
        m_carte->RepeintChangees(avant);
    }
}

// Opens the evolutive-specificity dialog only when at least one part is selected; otherwise it
// shows a message and stops.
void TFenGrapheAFC::BtnSpEvolClick() {
    if (std::find(m_partition.Selec.begin(), m_partition.Selec.end(), true) ==
        m_partition.Selec.end()) {
        Message(this, QMessageBox::Information, windowTitle(),
                Tr("Aucune partie n'est sélectionnée"), QMessageBox::Ok);
        return;
    }
    if (m_services.specDiac) {
        m_services.specDiac(m_partition);
    }
}

// The factors page becomes an HTML page of its own. The other two pages become images numbered by
// the shared counter, which is bumped only on this image path.
void TFenGrapheAFC::AjouteAuRapport() {
    const Page page = PageCourante();
    if (page == PageFacteurs) {
        // The table as a page of its own.
        Rapport *rapport = m_services.rapport ? m_services.rapport() : nullptr;
        if (rapport == nullptr) {
            return;
        }
        const std::string cle = m_partition.Base().RetourneGraphie(m_partition.Cle, false);
        const std::string titre = VersCp1252(windowTitle() + Tr(" - facteurs"));
        // NomLibre picks a file name not yet used in the report, built from the partition key.
        EnregistrePage(this, *rapport, NomLibre(*rapport, "facteurs-afc-" + cle, ".html"),
                       PageTableFacteurs(*m_points, LibellesParties(m_partition, m_identifiants),
                                         titre, EnteteRapport(m_partition.Base().NomBase(), &cle)),
                       titre);
        return;
    }
    // Example: the third image of key K gets the name "img-afc-K3" and a title ending in "(3)".
    const int32_t c = ++s_compteurImages;
    const std::string cle = m_partition.Base().RetourneGraphie(m_partition.Cle, false);
    const std::string titre = VersCp1252(windowTitle());
    if (page == PageGraphiques) {
        // The map image is drawn through Dessin at the widget's current size.
        AjouteImageAuRapport(this, m_services.rapport, ImageDessin(m_carte->Dessin()),
                             "img-afc-" + cle + std::to_string(c),
                             titre + "(" + std::to_string(c) + ")",
                             CommentaireImageAfc(m_partition, titre, false));
    } else {
        AjouteImageAuRapport(this, m_services.rapport, m_vueHisto->Copie(),
                             "img-afc-vp-" + cle + std::to_string(c),
                             VersCp1252(Tr("AFC - Histogramme des Valeurs Propres")) + " (" +
                                 std::to_string(c) + ")",
                             CommentaireImageAfc(m_partition, titre, true));
    }
}

// Only WM_AJOUTE_RAPPORT is handled here and marked as accepted; every other event goes to
// QWidget.
bool TFenGrapheAFC::event(QEvent *event) {
    if (event->type() == WM_AJOUTE_RAPPORT) {
        AjouteAuRapport();
        return true;
    }
    return QWidget::event(event);
}

} // namespace morvix::ui
