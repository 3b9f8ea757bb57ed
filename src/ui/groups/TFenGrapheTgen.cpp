/*
 * Shows, for one partition, a chart with one series per group of forms dropped on it. Each group
 * is kept in m_groupes and drawn in the current mode: a line of frequencies or a bar set of
 * specificities. A change of mode or of relative/absolute clears every series and redraws all
 * groups. The vertical range follows m_maxFrequence or m_bornes, which only grow until
 * EffaceSeries resets them. Whenever the horizontal range or the plot area changes, Etiquettes
 * lays out the AxeParties labels again and rebuilds the category ticks to match them.
 */
#include "groups/TFenGrapheTgen.h"

#include "Texte.h"
#include "Traduction.h"
#include "VueGraphique.h"
#include "base/charg1.h"
#include "groups/AxeParties.h"
#include "groups/Tgen.h"
#include "groups/TgenDrag.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "partitions/Partition.h"

#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QHBoxLayout>
#include <QLegend>
#include <QLineSeries>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace morvix::ui {

namespace {

// Background colour of the chart and of the button strip.
constexpr uint32_t kFond = 0xCFFEFD;
// One counter for every graph window: each report image takes the next number, which names the
// image and numbers its caption.
int32_t s_compteurExport = 0;

} // namespace

int32_t TFenGrapheTgen::CompteurExport() { return s_compteurExport; }

TFenGrapheTgen::TFenGrapheTgen(Partition &partition, FournisseurRapport rapport, QWidget *parent)
    : QWidget(parent), m_partition(partition), m_rapport(std::move(rapport)), m_graphe(new QChart),
      m_axeX(new QCategoryAxis), m_axeY(new QValueAxis) {
    setObjectName(QStringLiteral("FenGrapheTgen"));
    setWindowTitle(Tr("Graphique de ventilation pour la partition : ") +
                   DeCp1252(partition.Base().RetourneGraphie(partition.Cle, false)));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 400);

    const QColor fond = CouleurQt(kFond);
    m_graphe->setBackgroundBrush(fond);
    m_graphe->legend()->setVisible(true);
    m_graphe->legend()->setAlignment(Qt::AlignRight);
    m_graphe->addAxis(m_axeX, Qt::AlignBottom);
    m_graphe->addAxis(m_axeY, Qt::AlignLeft);
    m_axeX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The part labels are drawn by AxeParties: the axis's own would be cut to a part's width.
    m_axeX->setLabelsVisible(false);
    // Part j sits at value j with half a part of room on each side, so 4 parts give -0.5..3.5. The
    // max with 1 keeps the range non-empty for a partition without parts.
    m_axeX->setRange(-0.5, std::max(partition.NbParties, 1) - 0.5);
    m_axeY->setTitleText(Tr("Fréquences relatives ( x 10 000 )"));
    m_axeY->setTickType(QValueAxis::TicksDynamic);
    m_axeY->setTickAnchor(0);
    m_axeY->setLabelFormat(QStringLiteral("%.0f"));
    // With no series yet m_maxFrequence is 0, so the range is 0..1.
    AxeFrequences();

    m_vue = new VueGraphique(m_graphe, QStringLiteral("ventilation.svg"));
    m_vue->setObjectName(QStringLiteral("Graphe"));
    QStringList libelles;
    libelles.reserve(partition.NbParties);
    for (int32_t j = 0; j < partition.NbParties; ++j) {
        libelles.append(DeCp1252(partition.Libelle(j)));
    }
    // Built after both axes are on the chart; the item reads the axis's font and range.
    m_parties = new AxeParties(m_graphe, m_axeX, std::move(libelles));
    // A range change (zoom, scroll) and a plot-area change (resize, margin) both call for a new
    // label layout.
    connect(m_axeX, &QValueAxis::rangeChanged, this, [this] { Etiquettes(); });
    connect(m_graphe, &QChart::plotAreaChanged, this, [this] { Etiquettes(); });
    Etiquettes();
    m_vue->infobulle = [this](QPointF position) { return Infobulle(m_parties->PartieA(position)); };
    // Mirrors Depose's rules: a group drag, or plain text that is not in the program's own format.
    m_vue->accepte = [](const QMimeData *data) {
        return GroupeDeplace(data) != nullptr ||
               (!data->hasFormat(QString::fromLatin1(kFormatMorvix)) && data->hasText());
    };
    m_vue->depose = [this](const QMimeData *data) { Depose(data); };

    auto bouton = [this](const char *nom, const QString &texte) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(nom));
        b->setText(texte);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    m_btnAffFrq = bouton("BtnAffFrq", Tr("Fréquence"));
    m_btnAffSpf = bouton("BtnAffSpf", Tr("Spécificités"));
    for (QToolButton *b : {m_btnAffFrq, m_btnAffSpf}) {
        b->setCheckable(true);
    }
    // The group makes the two mode buttons exclusive.
    auto *modes = new QButtonGroup(this);
    modes->addButton(m_btnAffFrq);
    modes->addButton(m_btnAffSpf);
    m_btnAffFrq->setChecked(true);
    m_rbtnRel = new QRadioButton(Tr("&relatives"));
    m_rbtnRel->setObjectName(QStringLiteral("RBtnRel"));
    m_rbtnAbs = new QRadioButton(Tr("&absolues"));
    m_rbtnAbs->setObjectName(QStringLiteral("RBtnAbs"));
    m_rbtnRel->setChecked(true);
    m_btnZoom = bouton("BtnZoom", Tr("Zoom +"));
    m_btnUnZoom = bouton("BtnUnZoom", Tr("Zoom -"));
    m_btnLeft = bouton("BtnLeft", QString());
    // A text-only button would not draw its arrow.
    m_btnLeft->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_btnLeft->setArrowType(Qt::LeftArrow);
    m_btnLeft->setToolTip(Tr("Défiler vers la gauche"));
    m_btnLeft->setAccessibleName(Tr("Défiler vers la gauche"));
    m_btnRight = bouton("BtnRight", QString());
    m_btnRight->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_btnRight->setArrowType(Qt::RightArrow);
    m_btnRight->setToolTip(Tr("Défiler vers la droite"));
    m_btnRight->setAccessibleName(Tr("Défiler vers la droite"));
    // Scrolling only means something once zoomed; BtnZoomClick enables these.
    m_btnLeft->setEnabled(false);
    m_btnRight->setEnabled(false);
    m_btnClear = bouton("BtnClear", Tr("E&ffacer"));
    m_btnClear->setToolTip(Tr("Effacer le graphique"));

    connect(m_btnAffFrq, &QToolButton::clicked, this, &TFenGrapheTgen::BtnAffFrqClick);
    connect(m_btnAffSpf, &QToolButton::clicked, this, &TFenGrapheTgen::BtnAffSpfClick);
    connect(m_rbtnRel, &QRadioButton::clicked, this, &TFenGrapheTgen::RBtnClick);
    connect(m_rbtnAbs, &QRadioButton::clicked, this, &TFenGrapheTgen::RBtnClick);
    connect(m_btnZoom, &QToolButton::clicked, this, &TFenGrapheTgen::BtnZoomClick);
    connect(m_btnUnZoom, &QToolButton::clicked, this, &TFenGrapheTgen::BtnUnZoomClick);
    connect(m_btnLeft, &QToolButton::clicked, this, &TFenGrapheTgen::BtnLeftClick);
    connect(m_btnRight, &QToolButton::clicked, this, &TFenGrapheTgen::BtnRightClick);
    connect(m_btnClear, &QToolButton::clicked, this, &TFenGrapheTgen::BtnClearClick);

    auto *bas = new QWidget;
    bas->setObjectName(QStringLiteral("PanBas"));
    bas->setAutoFillBackground(true);
    QPalette pal = bas->palette();
    pal.setColor(QPalette::Window, fond);
    bas->setPalette(pal);
    auto *ligne = new QHBoxLayout(bas);
    ligne->setContentsMargins(4, 2, 4, 2);
    ligne->addWidget(m_btnAffFrq);
    ligne->addWidget(m_rbtnRel);
    ligne->addWidget(m_rbtnAbs);
    ligne->addSpacing(8);
    ligne->addWidget(m_btnAffSpf);
    ligne->addSpacing(8);
    ligne->addWidget(m_btnZoom);
    ligne->addWidget(m_btnUnZoom);
    ligne->addWidget(m_btnLeft);
    ligne->addWidget(m_btnRight);
    ligne->addStretch(1);
    ligne->addWidget(m_btnClear);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(m_vue, 1);
    colonne->addWidget(bas);
}

TFenGrapheTgen::~TFenGrapheTgen() = default;

QToolButton *TFenGrapheTgen::Bouton(const char *nom) const {
    return findChild<QToolButton *>(QString::fromLatin1(nom));
}

// A group drag is turned into a Tgen by TgenDepuisDepot, and a null result is refused. Plain text
// is trimmed, converted to cp1252 and looked up among the forms; a negative code means no such
// form and is refused.
bool TFenGrapheTgen::Depose(const QMimeData *data) {
    const charg1 &base = m_partition.Base();
    if (const TTgenDragObject *drag = GroupeDeplace(data)) {
        std::unique_ptr<Tgen> g = TgenDepuisDepot(base, drag->Contenu(), true);
        if (!g) {
            return false;
        }
        AjouteGroupe(std::move(g));
        return true;
    }
    // Other drags in the program's own format are refused here, so they are never read as text.
    if (data->hasFormat(QString::fromLatin1(kFormatMorvix)) || !data->hasText()) {
        return false;
    }
    // A word dragged from another program: the form it names.
    const int32_t code = base.LocFormDic(VersCp1252(data->text().trimmed()), true);
    if (code < 0) {
        return false;
    }
    // A Tgen built on that single form code.
    AjouteGroupe(std::make_unique<Tgen>(&base, &code, 1, nullptr));
    return true;
}

void TFenGrapheTgen::AjouteGroupe(std::unique_ptr<Tgen> groupe) {
    m_groupes.push_back(std::move(groupe));
    if (m_specificites) {
        DessineSpecificites(*m_groupes.back());
    } else {
        DessineFrequences(*m_groupes.back());
    }
}

// Colours already in use, in BGR form, by the line series and the bar sets. They are handed to
// CouleurSerieGroupe together with the group's own colour.
std::vector<uint32_t> TFenGrapheTgen::CouleursPrises() const {
    std::vector<uint32_t> c;
    for (QAbstractSeries *s : m_graphe->series()) {
        if (auto *l = qobject_cast<QLineSeries *>(s)) {
            c.push_back(CouleurBgr(l->color()));
        }
    }
    if (m_barres != nullptr) {
        for (QBarSet *b : m_barres->barSets()) {
            c.push_back(CouleurBgr(b->color()));
        }
    }
    return c;
}

void TFenGrapheTgen::DessineFrequences(const Tgen &groupe) {
    // One value per part, drawn at x = j. m_maxFrequence only grows here, so the axis always fits
    // every curve.
    const std::vector<int64_t> v = FrequencesVentilation(m_partition, groupe.Occ, m_relatives);
    auto *serie = new QLineSeries;
    serie->setName(DeCp1252(groupe.Nom));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(v.size()));
    for (size_t j = 0; j < v.size(); ++j) {
        points.append(QPointF(static_cast<double>(j), static_cast<double>(v[j])));
        m_maxFrequence = std::max(m_maxFrequence, v[j]);
    }
    serie->replace(points);
    // Called before addSeries, so the new series' own colour is not counted as taken. A negative
    // result means the chart's default colour is used.
    const int64_t propre = CouleurSerieGroupe(groupe.Couleur, CouleursPrises());
    m_graphe->addSeries(serie);
    serie->attachAxis(m_axeX);
    serie->attachAxis(m_axeY);
    // Added to the chart, the series has the chart's next colour.
    const uint32_t c = propre >= 0 ? static_cast<uint32_t>(propre) : CouleurBgr(serie->color());
    QPen stylo = serie->pen();
    stylo.setWidth(2);
    stylo.setColor(CouleurQt(CouleurVisible(c)));
    serie->setPen(stylo);
    AxeFrequences();
}

// All groups share one QBarSeries, created with the first group, and each group adds one bar set.
// Each value widens m_bornes.
void TFenGrapheTgen::DessineSpecificites(const Tgen &groupe) {
    const std::vector<int32_t> v = SpecificitesVentilation(m_partition, groupe.Occ);
    auto *barres = new QBarSet(DeCp1252(groupe.Nom));
    QList<qreal> valeurs;
    valeurs.reserve(static_cast<qsizetype>(v.size()));
    for (int32_t c : v) {
        m_bornes.Etend(c);
        valeurs.append(c);
    }
    barres->append(valeurs);
    // Taken before the new set is appended, for the same reason as in DessineFrequences.
    const std::vector<uint32_t> prises = CouleursPrises();
    if (m_barres == nullptr) {
        m_barres = new QBarSeries;
        m_barres->setBarWidth(0.8);
        m_barres->append(barres);
        m_graphe->addSeries(m_barres);
        m_barres->attachAxis(m_axeX);
        m_barres->attachAxis(m_axeY);
    } else {
        m_barres->append(barres);
    }
    const int64_t propre = CouleurSerieGroupe(groupe.Couleur, prises);
    const uint32_t c = propre >= 0 ? static_cast<uint32_t>(propre) : CouleurBgr(barres->color());
    barres->setColor(CouleurQt(CouleurVisible(c)));
    barres->setBorderColor(CouleurQt(CouleurVisible(c)));
    AxeSpecificites();
}

void TFenGrapheTgen::AxeFrequences() {
    // The maximum follows the values, rounded up to a tick; the minimum stays at 0.
    const double pas = PasAxe(static_cast<double>(m_maxFrequence));
    m_axeY->setTickInterval(pas);
    // For example, if PasAxe gives 50 for a maximum of 137, the range is 0..150 with ticks every
    // 50.
    m_axeY->setRange(0, std::max(1.0, std::ceil(static_cast<double>(m_maxFrequence) / pas) * pas));
}

void TFenGrapheTgen::AxeSpecificites() {
    m_axeY->setTickInterval(PasAxe(m_bornes.AxeMax() - m_bornes.AxeMin()));
    m_axeY->setRange(m_bornes.AxeMin(), m_bornes.AxeMax());
}

void TFenGrapheTgen::EffaceSeries() {
    // The chart deletes the series it owned, so m_barres would dangle; it is reset so
    // DessineSpecificites creates a new one.
    m_graphe->removeAllSeries();
    m_barres = nullptr;
    m_bornes.RemetAZero();
    m_maxFrequence = 0;
}

void TFenGrapheTgen::Redessine() {
    EffaceSeries();
    if (m_specificites) {
        m_axeY->setTitleText(Tr("Spécificités"));
        // The axis is set for empty bounds first; each group drawn then widens it.
        AxeSpecificites();
        for (const auto &g : m_groupes) {
            DessineSpecificites(*g);
        }
    } else {
        m_axeY->setTitleText(m_relatives ? Tr("Fréquences relatives (X 10 000)")
                                         : Tr("Fréquences absolues"));
        AxeFrequences();
        for (const auto &g : m_groupes) {
            DessineFrequences(*g);
        }
    }
}

void TFenGrapheTgen::BtnAffFrqClick() {
    m_btnAffFrq->setChecked(true);
    m_specificites = false;
    Redessine();
}

void TFenGrapheTgen::BtnAffSpfClick() {
    m_btnAffSpf->setChecked(true);
    m_specificites = true;
    Redessine();
}

void TFenGrapheTgen::RBtnClick() {
    // Relative or absolute only applies to frequencies, so choosing either switches back to
    // frequency mode.
    m_relatives = m_rbtnRel->isChecked();
    m_btnAffFrq->setChecked(true);
    m_specificites = false;
    Redessine();
}

// Zooms into the middle half of the plot area. For a plot 400 wide, the zoomed rectangle starts
// 100 in and is 200 wide, halving the visible parts around the centre.
void TFenGrapheTgen::BtnZoomClick() {
    const QRectF zone = m_graphe->plotArea();
    m_graphe->zoomIn(
        QRectF(zone.left() + zone.width() / 4, zone.top(), zone.width() / 2, zone.height()));
    m_zoome = true;
    m_btnLeft->setEnabled(true);
    m_btnRight->setEnabled(true);
}

void TFenGrapheTgen::BtnUnZoomClick() {
    m_graphe->zoomReset();
    // After the reset, both ranges are set again from the parts and the data, as the constructor
    // and the draws set them.
    m_axeX->setRange(-0.5, std::max(m_partition.NbParties, 1) - 0.5);
    if (!m_specificites) {
        AxeFrequences();
    } else {
        AxeSpecificites();
    }
    m_zoome = false;
    m_btnLeft->setEnabled(false);
    m_btnRight->setEnabled(false);
}

void TFenGrapheTgen::Defile(double pas) {
    const double bas = -0.5;
    const double haut = std::max(m_partition.NbParties, 1) - 0.5;
    const double min = m_axeX->min(), max = m_axeX->max();
    // The shift is clamped so the range never passes -0.5 or the last part plus 0.5. With 20 parts
    // (top 19.5): range 12..17 and step 5 gives d = 2.5, so the range becomes 14.5..19.5. A range
    // already at an end gives d = 0, and nothing changes.
    const double d = pas < 0 ? std::max(pas, bas - min) : std::min(pas, haut - max);
    if (d != 0) {
        m_axeX->setRange(min + d, max + d);
    }
}

void TFenGrapheTgen::BtnLeftClick() { Defile(-5); }
void TFenGrapheTgen::BtnRightClick() { Defile(5); }

// Unlike Redessine, this also forgets the groups, and the axis returns to its empty range.
void TFenGrapheTgen::BtnClearClick() {
    EffaceSeries();
    m_groupes.clear();
    if (!m_specificites) {
        AxeFrequences();
    } else {
        AxeSpecificites();
    }
}

void TFenGrapheTgen::Etiquettes() {
    // Guard against re-entry: Dispose may change the margins (plotAreaChanged), and rebuilding the
    // categories touches the range (rangeChanged); both signals call back here.
    if (m_etiquetage) {
        return;
    }
    m_etiquetage = true;
    // Read first and set back at the end, so rebuilding the categories leaves the visible range as
    // it was.
    const double min = m_axeX->min(), max = m_axeX->max();
    m_parties->Dispose();
    // Ticks and grid lines at the labelled parts.
    for (const QString &l : m_axeX->categoriesLabels()) {
        m_axeX->remove(l);
    }
    const int32_t pas = m_parties->Disposition().Pas;
    // Each category ends at a labelled part, so the ticks and grid lines fall on them. With the
    // first label at 5 and step 5, the start is 4.5 and the categories end at 5, 10, 15…
    m_axeX->setStartValue(m_parties->PremiereEtiquette() - 0.5);
    for (int32_t j = m_parties->PremiereEtiquette(); j <= m_parties->DerniereVisible(); j += pas) {
        m_axeX->append(QString::number(j), j);
    }
    m_axeX->setRange(min, max);
    m_etiquetage = false;
}

// Point j of a curve and value j of a bar set are part j, since both were filled in part order.
QString TFenGrapheTgen::Infobulle(int32_t j) const {
    if (j < 0 || j >= m_partition.NbParties) {
        return {};
    }
    QString texte = DeCp1252(m_partition.Libelle(j));
    auto ligne = [&texte](const QString &nom, double valeur) {
        texte += QLatin1Char('\n') + nom + QStringLiteral(" : ") + QString::number(valeur, 'f', 0);
    };
    for (QAbstractSeries *s : m_graphe->series()) {
        if (auto *l = qobject_cast<QLineSeries *>(s); l != nullptr && j < l->count()) {
            ligne(l->name(), l->at(j).y());
        }
    }
    if (m_barres != nullptr) {
        for (QBarSet *b : m_barres->barSets()) {
            if (j < b->count()) {
                ligne(b->label(), b->at(j));
            }
        }
    }
    return texte;
}

void TFenGrapheTgen::AjouteAuRapport() {
    // Post-increment: the first image gets suffix 0 and caption number 1.
    const int32_t c = s_compteurExport++;
    const std::string cle = m_partition.Base().RetourneGraphie(m_partition.Cle, false);
    AjouteImageAuRapport(this, m_rapport, m_vue->Copie(), "img-graphe-" + cle + std::to_string(c),
                         VersCp1252(windowTitle()) + " (" + std::to_string(c + 1) + ")", " ");
}

bool TFenGrapheTgen::event(QEvent *event) {
    // The custom report event is handled here; every other event goes to QWidget.
    if (event->type() == WM_AJOUTE_RAPPORT) {
        AjouteAuRapport();
        return true;
    }
    return QWidget::event(event);
}

} // namespace morvix::ui
