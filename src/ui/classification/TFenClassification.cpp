/*
 * Window for a classification result: a summary line and a button to open the classes' base at the
 * top, with the dendrogram view and the chosen class's profile and typical segments below it. It
 * holds the result through a shared_ptr, and the layout and both models hold references into it. A
 * class is chosen in one direction: the view's classeChangee calls MontreClasse, which refills
 * both models and the class line. A direct call first makes the view choose, then comes back
 * through that callback. A WM_AJOUTE_RAPPORT event writes an HTML page and the dendrogram image
 * into the report.
 */
#include "classification/TFenClassification.h"

#include "ExportImage.h"
#include "ExportTableau.h"
#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "classification/ModeleProfil.h"
#include "classification/ModeleSegmentsTypes.h"
#include "classification/TablesClassification.h"
#include "classification/VueClassification.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "report/Rapport.h"
#include "report/RapportOutils.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace morvix::ui {

namespace {

// Builds a table over the model, prepared by PrepareListeGlissee for dragging rows, with the last
// column stretched.
QTableView *liste(const QString &nom, QAbstractItemModel *modele, const QString &aide) {
    auto *v = new QTableView;
    v->setObjectName(nom);
    v->setModel(modele);
    v->setAccessibleName(aide);
    PrepareListeGlissee(v);
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}

} // namespace

// m_disposition and both models dereference m_resultat in the initialiser list, so m_resultat must
// be declared before them in the class.
TFenClassification::TFenClassification(const charg1 &base,
                                       std::shared_ptr<const ResultatClassification> r,
                                       ResultatBaseClasses baseClasses,
                                       std::function<Rapport *()> rapport,
                                       std::function<void(const QString &)> ouvreBase,
                                       QWidget *parent)
    : QWidget(parent), m_base(base), m_resultat(std::move(r)),
      m_disposition(DisposeDendrogramme(*m_resultat)), m_baseClasses(std::move(baseClasses)),
      m_rapport(std::move(rapport)), m_ouvreBase(std::move(ouvreBase)),
      m_modeleProfil(new ModeleProfil(base, *m_resultat, this)),
      m_modeleSegments(new ModeleSegmentsTypes(base, *m_resultat, this)), m_resume(new QLabel),
      m_btnOuvrirBase(new QPushButton(Tr("Ouvrir la base des classes"))),
      m_vue(new VueClassification(base, m_disposition)), m_onglets(new QTabWidget),
      m_profil(liste(QStringLiteral("ListeProfil"), m_modeleProfil, Tr("Profil de la classe"))),
      m_segments(liste(QStringLiteral("ListeSegments"), m_modeleSegments,
                       Tr("Segments types de la classe"))),
      m_classe(new QLabel) {
    setObjectName(QStringLiteral("FenClassification"));
    setWindowTitle(Tr("Classification"));
    const ResultatClassification &res = *m_resultat;
    // Drags from the profile name this window as their source.
    m_modeleProfil->SetSource(this);
    InstalleExportTableau(m_profil, QStringLiteral("profil.tsv"));
    InstalleExportTableau(m_segments, QStringLiteral("segments_types.tsv"));
    // Typical segments cannot be dragged; only the profile's rows can.
    m_segments->setDragEnabled(false);

    m_resume->setObjectName(QStringLiteral("LbResume"));
    m_resume->setText(Tr("%1 segments, %2 classés, %3 formes actives, %4 classes")
                          .arg(res.decoupage.segments.size())
                          .arg(res.nbClassees)
                          .arg(res.nbActives)
                          .arg(res.nbClasses));
    m_btnOuvrirBase->setObjectName(QStringLiteral("BtnOuvrirBase"));
    // The tooltip shows the path of the classes' base when it was written, and otherwise the
    // reason it was not.
    m_btnOuvrirBase->setToolTip(m_baseClasses.ok ? DeCheminNatif(m_baseClasses.cheminPar)
                                                 : QString::fromStdString(m_baseClasses.message));
    connect(m_btnOuvrirBase, &QPushButton::clicked, this, &TFenClassification::BtnOuvrirBaseClick);
    m_classe->setObjectName(QStringLiteral("LbClasse"));
    m_onglets->setObjectName(QStringLiteral("OngletsClasse"));
    m_onglets->addTab(m_profil, Tr("Profil"));
    m_onglets->addTab(m_segments, Tr("Segments types"));

    auto *haut = new QHBoxLayout;
    haut->addWidget(m_resume, 1);
    haut->addWidget(m_btnOuvrirBase);
    auto *bas = new QWidget;
    auto *colonneBas = new QVBoxLayout(bas);
    colonneBas->setContentsMargins(0, 0, 0, 0);
    colonneBas->addWidget(m_classe);
    colonneBas->addWidget(m_onglets);
    auto *partage = new QSplitter(Qt::Vertical);
    partage->addWidget(m_vue);
    partage->addWidget(bas);
    partage->setStretchFactor(0, 3);
    partage->setStretchFactor(1, 2);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(4, 4, 4, 4);
    colonne->addLayout(haut);
    colonne->addWidget(partage, 1);

    m_vue->classeChangee = [this](int32_t k) { MontreClasse(k); };
    // Choosing class 1 through the view fires classeChangee and so fills the models. With no
    // classes, MontreClasse returns at once and the line below explains why.
    m_vue->ChoisitClasse(1);
    if (res.nbClasses == 0) {
        m_classe->setText(Tr("Aucun segment ne contient de forme active."));
    }
}

TFenClassification::~TFenClassification() = default;

void TFenClassification::MontreClasse(int32_t k) {
    const ResultatClassification &r = *m_resultat;
    // A class out of range is ignored, so the models never get an invalid class.
    if (k < 1 || k > r.nbClasses) {
        return;
    }
    if (m_vue->ClasseChoisie() != k) {
        m_vue->ChoisitClasse(k); // comes back here through classeChangee
        return;
    }
    m_modeleProfil->MontreClasse(k);
    m_modeleSegments->MontreClasse(k);
    m_profil->resizeColumnsToContents();
    // effectifs is indexed from 0. The share is taken over the classed segments, and is 0 when
    // none are classed; e.g. 30 of 120 gives 25 %.
    const int32_t n = r.effectifs[static_cast<size_t>(k - 1)];
    m_classe->setText(Tr("Classe %1 : %2 segments (%3 %)")
                          .arg(k)
                          .arg(n)
                          .arg(QString::fromStdString(
                              FormatPourcentage(r.nbClassees > 0 ? 100.0 * n / r.nbClassees : 0))));
}

void TFenClassification::BtnOuvrirBaseClick() {
    // If writing the base failed, the reason is shown instead of opening it.
    if (!m_baseClasses.ok) {
        Message(this, QMessageBox::Warning, windowTitle(),
                Tr("La base des classes n'a pu être écrite : %1")
                    .arg(QString::fromStdString(m_baseClasses.message)),
                QMessageBox::Ok);
        return;
    }
    if (m_ouvreBase) {
        m_ouvreBase(DeCheminNatif(m_baseClasses.cheminPar));
    }
}

void TFenClassification::AjouteAuRapport() {
    // The report is fetched on demand; null means there is none to add to, and nothing is done.
    Rapport *rapport = m_rapport ? m_rapport() : nullptr;
    if (rapport == nullptr) {
        return;
    }
    const std::string nom = rapport->NomLibre("classification", ".html");
    const std::string titre = VersCp1252(windowTitle());
    // The page is written first; the entry and the image are added only once that succeeds, so no
    // entry points at an unwritten page.
    if (!rapport->Valide() || !EcritPageRapport(rapport->Dossier() + nom,
                                                PageClassification(m_base, *m_resultat, titre))) {
        Message(this, QMessageBox::Warning, windowTitle(),
                Tr("La page du rapport ne peut être écrite : ") +
                    DeCheminNatif(rapport->Dossier() + nom),
                QMessageBox::Ok);
        return;
    }
    rapport->AjouteEntree(titre, nom, " ", CommandeClassification(m_base, *m_resultat));
    // The dendrogram image is painted through the view's Dessin.
    AjouteImageAuRapport(this, m_rapport, ImageDessin(m_vue->Dessin()), "classification",
                         VersCp1252(Tr("Dendrogramme")), " ");
}

bool TFenClassification::event(QEvent *event) {
    // The custom report event is consumed here; all other events go to QWidget.
    if (event->type() == WM_AJOUTE_RAPPORT) {
        AjouteAuRapport();
        return true;
    }
    return QWidget::event(event);
}

} // namespace morvix::ui
