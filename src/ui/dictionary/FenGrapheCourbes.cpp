/*
 * Builds the window shared by the curve charts. A QChart is shown through a VueGraphique that
 * fills the window above a fixed-height bottom panel holding the colour and clear buttons. Drag
 * tests and drops both pull the partition out of the mime data and ask the subclass's
 * AcceptePartition before DessineCourbe draws it; subclasses then add their series through
 * AjouteCourbe. Colorie keeps the chart background, the texts on it and the bottom panel's palette
 * in step. The report receives a copy of the view, either on the WM_AJOUTE_RAPPORT event or by a
 * direct AjouteAuRapport call.
 */
#include "dictionary/FenGrapheCourbes.h"

#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "VueGraphique.h"
#include "dictionary/Pareto.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"

#include <QAbstractAxis>
#include <QChart>
#include <QHBoxLayout>
#include <QLegend>
#include <QLineSeries>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvix::ui {

// Yields null both when the mime data is not a TPartDragObject (the qobject_cast fails) and when
// that object carries no partition.
Partition *PartitionDeplacee(const QMimeData *data) {
    const auto *objet = qobject_cast<const TPartDragObject *>(data);
    return objet != nullptr ? objet->Part : nullptr;
}

FenGrapheCourbes::FenGrapheCourbes(const charg1 &base, uint32_t fond, const QString &nomImage,
                                   FournisseurRapport rapport, QWidget *parent)
    : QWidget(parent), m_base(base), m_rapport(std::move(rapport)), m_graphe(new QChart),
      m_panBas(new QWidget), m_btnColorGraphe(new QToolButton), m_btnEffacer(new QToolButton) {
    // The window deletes itself when closed, so holders of a pointer to it must not use that
    // pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    m_graphe->legend()->setVisible(true);
    m_graphe->legend()->setAlignment(Qt::AlignTop);
    // Curve titles cut to share the legend's row are shown whole under the mouse.
    m_graphe->legend()->setShowToolTips(true);
    // The theme's title colour is read before any recolouring, so Colorie can return to it on
    // light backgrounds; read later, it would be whatever Colorie last set.
    m_texteTheme = m_graphe->titleBrush().color();
    m_vue = new VueGraphique(m_graphe, nomImage);
    m_vue->setObjectName(QStringLiteral("Graphe"));
    // The drag test is the same check Depose makes, so the view offers a drop only where a drop
    // would draw a curve.
    m_vue->accepte = [this](const QMimeData *data) {
        const Partition *p = PartitionDeplacee(data);
        return p != nullptr && AcceptePartition(*p);
    };
    m_vue->depose = [this](const QMimeData *data) { Depose(data); };

    m_panBas->setObjectName(QStringLiteral("PanBas"));
    m_panBas->setFixedHeight(32);
    m_panBas->setAutoFillBackground(true);
    m_btnColorGraphe->setObjectName(QStringLiteral("BtnColorGraphe"));
    m_btnColorGraphe->setText(Tr("Couleur du graphique"));
    m_btnEffacer->setObjectName(QStringLiteral("BtnEffacer"));
    m_btnEffacer->setText(Tr("Effacer"));
    for (QToolButton *b : {m_btnColorGraphe, m_btnEffacer}) {
        b->setAutoRaise(true);
    }
    connect(m_btnColorGraphe, &QToolButton::clicked, this, &FenGrapheCourbes::BtnColorGrapheClick);
    connect(m_btnEffacer, &QToolButton::clicked, this, &FenGrapheCourbes::BtnEffacerClick);
    auto *ligne = new QHBoxLayout(m_panBas);
    ligne->setContentsMargins(4, 2, 4, 2);
    ligne->addWidget(m_btnColorGraphe);
    ligne->addWidget(m_btnEffacer);
    ligne->addStretch(1);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(m_vue, 1);
    colonne->addWidget(m_panBas);
    Colorie(CouleurQt(fond));
}

QColor FenGrapheCourbes::Couleur() const { return m_graphe->backgroundBrush().color(); }

void FenGrapheCourbes::Colorie(const QColor &couleur) {
    m_graphe->setBackgroundBrush(couleur);
    // The back wall stays white.
    m_graphe->setPlotAreaBackgroundBrush(Qt::white);
    m_graphe->setPlotAreaBackgroundVisible(true);
    // Texts on the chart's colour stay legible: the theme's on a light colour, white on a
    // dark one.
    const QColor texte = qGray(couleur.rgb()) < 128 ? QColor(Qt::white) : m_texteTheme;
    m_graphe->setTitleBrush(texte);
    m_graphe->legend()->setLabelColor(texte);
    // Only the axes already on the chart are recoloured; axes a subclass adds afterwards keep
    // their own colours until the next Colorie.
    for (QAbstractAxis *axe : m_graphe->axes()) {
        axe->setLabelsBrush(texte);
        axe->setTitleBrush(texte);
    }
    QPalette pal = m_panBas->palette();
    pal.setColor(QPalette::Window, couleur);
    pal.setColor(QPalette::WindowText, texte);
    pal.setColor(QPalette::ButtonText, texte);
    m_panBas->setPalette(pal);
}

bool FenGrapheCourbes::Depose(const QMimeData *data) {
    Partition *p = PartitionDeplacee(data);
    if (p == nullptr || !AcceptePartition(*p)) {
        return false;
    }
    DessineCourbe(*p);
    return true;
}

void FenGrapheCourbes::BtnColorGrapheClick() {
    // An empty result, when no colour is chosen, leaves the chart as it is.
    if (const auto c = Interactions().choisitCouleur(this, Couleur())) {
        Colorie(*c);
    }
}

void FenGrapheCourbes::BtnEffacerClick() {
    // The series are removed and deleted but the axes stay; the subclass resets its own state in
    // CourbesEffacees.
    m_graphe->removeAllSeries();
    CourbesEffacees();
}

void FenGrapheCourbes::AjouteAuRapport() {
    // The counter is shared by reference among the windows of each class. The stem uses the count
    // before the increment and the caption the count after it: with no image yet, the stem comes
    // from SoucheImage(0) and the caption ends in "(1)".
    int32_t &n = CompteurImages();
    const std::string souche = SoucheImage(n);
    ++n;
    AjouteImageAuRapport(this, m_rapport, m_vue->Copie(), souche,
                         VersCp1252(windowTitle()) + " (" + std::to_string(n) + ")", " ");
}

bool FenGrapheCourbes::event(QEvent *event) {
    // The report request arrives as this custom event and is consumed here; every other event goes
    // on to QWidget.
    if (event->type() == WM_AJOUTE_RAPPORT) {
        AjouteAuRapport();
        return true;
    }
    return QWidget::event(event);
}

void FenGrapheCourbes::AjouteCourbe(const QString &nom, const std::vector<PointCourbe> &points,
                                    QAbstractAxis *axeX, QAbstractAxis *axeY) {
    auto *serie = new QLineSeries;
    serie->setName(nom);
    QList<QPointF> liste;
    liste.reserve(static_cast<qsizetype>(points.size()));
    for (const PointCourbe &p : points)
        liste.append(QPointF(static_cast<double>(p.x), static_cast<double>(p.y)));
    serie->replace(liste);
    // The series joins the chart before its axes are attached, because attachAxis needs both on
    // the same chart.
    m_graphe->addSeries(serie);
    serie->attachAxis(axeX);
    serie->attachAxis(axeY);
    QPen stylo = serie->pen();
    stylo.setWidth(2);
    // The theme gives the series its colour when it joins the chart, so this test sees that
    // colour; a white line would vanish on the white plot area that Colorie sets.
    if (serie->color() == Qt::white)
        stylo.setColor(Qt::black);
    serie->setPen(stylo);
}

} // namespace morvix::ui
