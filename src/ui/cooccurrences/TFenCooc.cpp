/*
 * Computes in the background, and lists, the co-occurrents of a pole group under the options set
 * in the window's controls. Every option change funnels into Calcule, which copies the pole, the
 * cached pole reading and Options into a task run through m_calcul. The finishing callback
 * installs the result in the model only when it is up to date and not cancelled. The pole reading
 * (PoleCooc) is cached in m_poleLu and reused until MontrePole sets a new pole. The pole, options
 * and result last shown are kept together, so double clicks and report pages describe what is on
 * screen even after the controls change.
 */
#include "cooccurrences/TFenCooc.h"

#include "ExecuteurTaches.h"
#include "ExportTableau.h"
#include "Pastille.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "concordance/Concordance.h"
#include "cooccurrences/ModeleCooc.h"
#include "cooccurrences/PageCooccurrences.h"
#include "cooccurrences/PoleCooc.h"
#include "groups/Tgen.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "mainwindow/Glyphes.h"
#include "partitions/PagesRapport.h"
#include "report/ProvenanceRapport.h"
#include "report/Rapport.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace morvix::ui {

// What a computation hands back: the pole as read (kept for the next ones) and the result.
struct TFenCooc::Calcul {
    // Either the cached reading passed in or one read afresh by this run.
    std::shared_ptr<const PoleCooc> poleLu;
    std::shared_ptr<const ResultatCooccurrences> resultat;
};

namespace {

// Keyboard tracking off makes valueChanged, connected to Calcule, fire once typing ends rather
// than at each keystroke.
QSpinBox *boiteNombre(const char *nom, int min, int max, int valeur, const QString &indication) {
    auto *b = new QSpinBox;
    b->setObjectName(QString::fromLatin1(nom));
    b->setRange(min, max);
    b->setValue(valeur);
    b->setKeyboardTracking(false);
    b->setToolTip(indication);
    return b;
}

} // namespace

// Builds and lays out the controls, wires each option's change to Calcule, and shows the pole when
// one is given. The delimiter field stays disabled until the Phrase box is checked.
TFenCooc::TFenCooc(const charg1 &base, ExecuteurTaches &taches, std::function<Rapport *()> rapport,
                   std::shared_ptr<const Tgen> pole, QWidget *parent)
    : QWidget(parent), m_base(base), m_rapport(std::move(rapport)),
      m_calcul(taches, this, [this] { Calcule(); }), m_lbPole(new QLabel),
      m_spinFenetre(boiteNombre("SpinFenetre", 1, kFenetreMax, kFenetreDefaut,
                                Tr("Nombre de formes retenues avant et après chaque occurrence "
                                   "du pôle"))),
      m_chkPhrase(new QCheckBox(Tr("Phrase"))), m_edDelims(new QLineEdit),
      m_btnFrontieres(new QToolButton),
      m_spinCofrq(boiteNombre("SpinCofrq", 1, 1000000000, kCofrqDefaut,
                              Tr("Nombre minimal d'occurrences dans le voisinage du pôle"))),
      m_spinSeuil(boiteNombre("SpinSeuil", 0, 100, kSeuilCoocDefaut,
                              Tr("Seuil de probabilité du coefficient de spécificité"))),
      m_chkNegatifs(new QCheckBox(Tr("Négatives"))),
      m_chkNonSpecifiques(new QCheckBox(Tr("Non spécifiques"))), m_btnRecycle(new QToolButton),
      m_btnRapport(new QToolButton), m_pastille(new Pastille), m_liste(new QTableView),
      m_modele(new ModeleCooc(base, this)), m_status(new QStatusBar) {
    setObjectName(QStringLiteral("FenCooc"));
    setWindowTitle(Tr("Cooccurrences"));
    setAcceptDrops(true);

    m_lbPole->setObjectName(QStringLiteral("LbPole"));
    m_lbPole->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lbPole->setText(Tr("Déposez un pôle ici"));
    m_chkPhrase->setObjectName(QStringLiteral("ChkPhrase"));
    m_chkPhrase->setToolTip(Tr("Le voisinage ne franchit pas la fin d'une phrase"));
    m_edDelims->setObjectName(QStringLiteral("EdDelims"));
    m_edDelims->setText(DeCp1252(kDelimiteursPhrase));
    m_edDelims->setToolTip(Tr("Signes qui terminent une phrase"));
    m_edDelims->setEnabled(false);
    m_btnFrontieres->setObjectName(QStringLiteral("BtnFrontieres"));
    m_btnFrontieres->setPopupMode(QToolButton::InstantPopup);
    m_btnFrontieres->setToolTip(Tr("Clés dont les balises arrêtent le voisinage"));
    auto *menuCles = new QMenu(m_btnFrontieres);
    // Key codes follow the forms and punctuation articles: with 1000 forms, 20 punctuation
    // articles and 3 keys, the menu offers codes 1020, 1021 and 1022, each stored in its action's
    // data for Options to read back.
    const int32_t premiereCle = base.Nbform() + base.Nbartponct();
    for (int32_t code = premiereCle; code < premiereCle + base.Nbcle(); ++code) {
        QAction *cle = menuCles->addAction(DeCp1252(base.RetourneGraphie(code, false)));
        cle->setCheckable(true);
        cle->setData(code);
    }
    m_btnFrontieres->setMenu(menuCles);
    // With no keys the button is disabled, but majFrontieres still labels it "aucune".
    m_btnFrontieres->setEnabled(base.Nbcle() > 0);
    majFrontieres();
    m_chkNegatifs->setObjectName(QStringLiteral("ChkNegatifs"));
    m_chkNegatifs->setToolTip(Tr("Lister aussi les formes qui évitent le pôle, après les autres"));
    m_chkNonSpecifiques->setObjectName(QStringLiteral("ChkNonSpecifiques"));
    m_chkNonSpecifiques->setToolTip(Tr("Lister aussi les formes de coefficient nul"));
    m_btnRecycle->setObjectName(QStringLiteral("BtnRecycle"));
    m_btnRecycle->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_btnRecycle->setAutoRaise(true);
    m_btnRecycle->setToolTip(Tr("Rafraîchir"));
    m_btnRecycle->setAccessibleName(Tr("Rafraîchir"));
    m_btnRapport->setObjectName(QStringLiteral("BtnAjouteRap"));
    m_btnRapport->setIcon(IconeGlyphe(Glyphe::AjouteRap));
    m_btnRapport->setIconSize(QSize(24, 24));
    m_btnRapport->setAutoRaise(true);
    m_btnRapport->setToolTip(Tr("Ajouter au rapport"));
    m_btnRapport->setAccessibleName(Tr("Ajouter au rapport"));
    m_pastille->setObjectName(QStringLiteral("ShPastille"));
    m_pastille->setFixedSize(24, 24);
    m_pastille->setToolTip(Tr("Couleur d'affichage des éléments de la liste\naprès projection."));
    m_pastille->setAccessibleName(Tr("Couleur d'affichage des éléments de la liste"));
    m_pastille->SetCouleur(kSansCouleur);
    // The swatch and the model start with the same colour; later changes reach the model through
    // CouleurChangee.
    m_modele->SetCouleur(kSansCouleur);

    m_liste->setObjectName(QStringLiteral("ListCooc"));
    m_liste->setAccessibleName(Tr("Cooccurrents"));
    m_liste->setModel(m_modele);
    // The list is the drag source, so accepte can refuse drops of this window's own rows back onto
    // it.
    m_modele->SetSource(m_liste);
    PrepareListeGlissee(m_liste);
    m_liste->horizontalHeader()->setSectionsClickable(true);
    m_liste->horizontalHeader()->setSectionResizeMode(ModeleCooc::ColForme, QHeaderView::Stretch);
    // Numeric columns are at least 56 pixels wide, or their title's width plus 24 if that is
    // wider.
    for (int c = ModeleCooc::ColF; c < ModeleCooc::NbColonnes; ++c) {
        const QString titre = m_modele->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        m_liste->setColumnWidth(c,
                                std::max(56, m_liste->fontMetrics().horizontalAdvance(titre) + 24));
    }
    InstalleExportTableau(m_liste, QStringLiteral("cooccurrences.tsv"));
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);

    auto *grille = new QGridLayout;
    grille->setContentsMargins(4, 4, 4, 2);
    grille->setHorizontalSpacing(6);
    // Each field gets a label as buddy and an accessible name from the label text without '&' and
    // " :", so "Fenêtre :" gives "Fenêtre".
    auto etiquette = [&](const QString &texte, QWidget *champ, int ligne, int colonne) {
        auto *l = new QLabel(texte);
        l->setBuddy(champ);
        champ->setAccessibleName(
            QString(texte).remove(QLatin1Char('&')).remove(QStringLiteral(" :")));
        grille->addWidget(l, ligne, colonne);
        grille->addWidget(champ, ligne, colonne + 1);
    };
    grille->addWidget(m_lbPole, 0, 0, 1, 6);
    grille->addWidget(m_btnRecycle, 0, 6);
    grille->addWidget(m_btnRapport, 0, 7);
    grille->addWidget(m_pastille, 0, 8);
    etiquette(Tr("Fenêtre :"), m_spinFenetre, 1, 0);
    grille->addWidget(m_chkPhrase, 1, 2);
    etiquette(Tr("Délimiteurs :"), m_edDelims, 1, 3);
    etiquette(Tr("Frontières :"), m_btnFrontieres, 1, 5);
    etiquette(Tr("Cofréquence minimale :"), m_spinCofrq, 2, 0);
    etiquette(Tr("Seuil (%) :"), m_spinSeuil, 2, 3);
    grille->addWidget(m_chkNegatifs, 2, 5);
    grille->addWidget(m_chkNonSpecifiques, 2, 6, 1, 3);
    grille->setColumnStretch(4, 1);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addLayout(grille);
    colonne->addWidget(m_liste, 1);
    colonne->addWidget(m_status);
    resize(620, 480);

    connect(m_spinFenetre, &QSpinBox::valueChanged, this, &TFenCooc::Calcule);
    // The delimiters matter only in phrase mode, so the field follows the box before recomputing.
    connect(m_chkPhrase, &QCheckBox::toggled, this, [this](bool phrase) {
        m_edDelims->setEnabled(phrase);
        Calcule();
    });
    // Edited delimiters change nothing while the Phrase box is unchecked, so no computation runs
    // then.
    connect(m_edDelims, &QLineEdit::editingFinished, this, [this] {
        if (m_chkPhrase->isChecked()) {
            Calcule();
        }
    });
    // Any key toggled relabels the button with the checked keys, then recomputes.
    connect(menuCles, &QMenu::triggered, this, [this] {
        majFrontieres();
        Calcule();
    });
    connect(m_spinCofrq, &QSpinBox::valueChanged, this, &TFenCooc::Calcule);
    connect(m_spinSeuil, &QSpinBox::valueChanged, this, &TFenCooc::Calcule);
    connect(m_chkNegatifs, &QCheckBox::toggled, this, &TFenCooc::Calcule);
    connect(m_chkNonSpecifiques, &QCheckBox::toggled, this, &TFenCooc::Calcule);
    connect(m_btnRecycle, &QToolButton::clicked, this, &TFenCooc::Calcule);
    connect(m_btnRapport, &QToolButton::clicked, this, &TFenCooc::AjouteAuRapport);
    connect(m_pastille, &Pastille::CouleurChangee, m_modele, &ModeleCooc::SetCouleur);
    // The indicator follows the direction the model chose; a new result arrives in its own order
    // and hides it again.
    connect(m_liste->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        m_modele->Trie(c);
        m_liste->horizontalHeader()->setSortIndicatorShown(true);
        m_liste->horizontalHeader()->setSortIndicator(
            c, m_modele->Descendant() ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(m_liste, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { ListCoocDblClick(index.row()); });

    if (pole) {
        MontrePole(std::move(pole));
    }
}

TFenCooc::~TFenCooc() = default;

const ResultatCooccurrences *TFenCooc::Resultat() const { return m_resultat.get(); }

// repaint paints the message at once instead of at the next pass of the event loop.
void TFenCooc::statut(const QString &texte) {
    m_status->showMessage(texte);
    m_status->repaint();
}

// The button text lists the checked keys joined by ", ", or "aucune" when none is checked.
void TFenCooc::majFrontieres() {
    QStringList cles;
    for (QAction *a : m_btnFrontieres->menu()->actions()) {
        if (a->isChecked()) {
            cles << a->text();
        }
    }
    m_btnFrontieres->setText(cles.isEmpty() ? Tr("aucune") : cles.join(QStringLiteral(", ")));
}

OptionsCooccurrences TFenCooc::Options() const {
    OptionsCooccurrences o;
    o.fenetre = m_spinFenetre->value();
    o.phrase = m_chkPhrase->isChecked();
    o.delimiteurs = VersCp1252(m_edDelims->text());
    for (QAction *a : m_btnFrontieres->menu()->actions()) {
        if (a->isChecked()) {
            o.clesFrontiere.push_back(a->data().toInt());
        }
    }
    o.cofrqMin = m_spinCofrq->value();
    // The spin box holds a percentage: 5 becomes a threshold of 0.05.
    o.seuil = m_spinSeuil->value() / 100.0;
    o.negatifs = m_chkNegatifs->isChecked();
    o.nonSpecifiques = m_chkNonSpecifiques->isChecked();
    return o;
}

// A null pole is ignored. A new pole drops the cached reading so the next computation reads it
// afresh.
void TFenCooc::MontrePole(std::shared_ptr<const Tgen> pole) {
    if (!pole) {
        return;
    }
    m_pole = std::move(pole);
    m_poleLu.reset();
    m_lbPole->setText(Tr("Pôle : ") + DeCp1252(m_pole->Nom));
    Calcule();
}

void TFenCooc::Calcule() {
    if (!m_pole) {
        return;
    }
    // When a computation is already running, RelanceSiEnCours takes the call over and nothing new
    // is launched here.
    if (m_calcul.RelanceSiEnCours()) {
        return;
    }
    // Everything the task needs is copied now (the base by pointer, the pole and cached reading by
    // shared pointer, the options by value), so the task reads no widget or member.
    const charg1 *base = &m_base;
    std::shared_ptr<const Tgen> pole = m_pole;
    std::shared_ptr<const PoleCooc> poleLu = m_poleLu;
    const OptionsCooccurrences options = Options();
    statut(Tr("Calcul des cooccurrences"));
    const bool lancee = m_calcul.Lance<std::shared_ptr<Calcul>>(
        [base, pole, poleLu, options](const Progression &progression) {
            auto calcul = std::make_shared<Calcul>();
            // The pole is read only when there is no cached reading.
            calcul->poleLu = poleLu ? poleLu : std::make_shared<const PoleCooc>(*base, *pole);
            OptionsCooccurrences o = options;
            // The task's cancellation flag and progress report are handed to the core computation.
            o.annulation = progression.annulation;
            o.progression = progression.StepBy2;
            calcul->resultat = std::make_shared<const ResultatCooccurrences>(
                CalculeCooccurrences(*base, *calcul->poleLu, o));
            return calcul;
        },
        [this, pole, options](std::shared_ptr<Calcul> calcul, CalculRelance::Issue issue) {
            // The pole read is whole even when the computation stopped: the restart uses it.
            if (pole == m_pole) {
                // Only a reading of the pole still shown is cached; one made for a pole replaced
                // meanwhile by MontrePole is dropped.
                m_poleLu = calcul->poleLu;
            }
            // Only a current, uncancelled result is shown; its pole and options are kept with it
            // for double clicks and report pages.
            if (issue == CalculRelance::Issue::AJour && !calcul->resultat->annule) {
                m_resultat = calcul->resultat;
                m_poleResultat = pole;
                m_optionsResultat = options;
                m_modele->SetResultat(m_resultat);
                m_liste->horizontalHeader()->setSortIndicatorShown(false);
                statut(Tr("T = %1, t = %2, occurrences du pôle : %3, cooccurrents : %4")
                           .arg(m_resultat->T)
                           .arg(m_resultat->t)
                           .arg(m_resultat->nbOccurrencesPole)
                           .arg(m_resultat->lignes.size()));
                // std::exchange clears the pending flag and tells whether a report page was asked
                // for during the run.
                if (std::exchange(m_rapportEnAttente, false)) {
                    ecritPage();
                }
            } else if (issue != CalculRelance::Issue::Depasse) {
                m_rapportEnAttente = false;
                statut(Tr("Calcul annulé"));
            }
        });
    // Lance returns false when it did not start the task.
    if (!lancee) {
        statut(Tr("Un calcul est en cours"));
    }
}

void TFenCooc::Depose(const TgenDrag &drag) {
    // A drop that yields no group changes nothing.
    if (auto groupe = TgenDepuisDepot(m_base, drag, true)) {
        MontrePole(std::shared_ptr<const Tgen>(std::move(groupe)));
    }
}

void TFenCooc::DeposeTexte(const QString &texte) {
    // The dropped text is trimmed and converted to Windows-1252; when no pole comes of it, the
    // window keeps its current pole.
    if (auto pole = PoleDepuisForme(m_base, VersCp1252(texte.trimmed()))) {
        MontrePole(std::shared_ptr<const Tgen>(std::move(pole)));
    }
}

void TFenCooc::ListCoocDblClick(int ligne) {
    // Guards the row, and uses m_poleResultat, the pole of the shown result, rather than m_pole,
    // which may have changed since.
    if (!m_resultat || !m_ouvreConcordance || ligne < 0 || ligne >= m_modele->rowCount()) {
        return;
    }
    m_ouvreConcordance(m_poleResultat, m_modele->Ligne(ligne).code);
}

void TFenCooc::AjouteAuRapport() {
    if (!m_rapport || m_rapport() == nullptr) {
        return;
    }
    // A page asked for during a computation waits for its result instead of describing the older
    // one.
    if (m_calcul.EnCours()) {
        // The page is written from the result being computed, once it is shown.
        m_rapportEnAttente = true;
        return;
    }
    if (m_resultat) {
        ecritPage();
    }
}

// The page describes the shown result with its own pole and options, in the model's current order,
// so it matches the sorted list. Its parameters are a command line when ArgumentsCooccurrences
// gives arguments, and words otherwise.
void TFenCooc::ecritPage() {
    Rapport *rapport = m_rapport ? m_rapport() : nullptr;
    if (rapport == nullptr || !m_resultat) {
        return;
    }
    InfoPageCooc info;
    info.nomBase = m_base.NomBase();
    info.nomPole = m_poleResultat->Nom;
    const std::string page =
        PageHtmlCooccurrences(m_base, *m_resultat, m_optionsResultat, info, m_modele->Ordre());
    const std::vector<std::string> arguments =
        ArgumentsCooccurrences(m_base, *m_poleResultat, m_optionsResultat);
    EnregistrePage(this, *rapport, rapport->NomLibre(kSouchePageCooc, ".html", true), page,
                   TitreCooccurrences(m_poleResultat->Nom),
                   arguments.empty() ? ParametresEnMots(m_base, *m_poleResultat, m_optionsResultat)
                                     : LigneCommande(arguments));
}

// Posted requests to add to the report or to drop a text are handled here; every other event goes
// to QWidget.
bool TFenCooc::event(QEvent *event) {
    if (event->type() == WM_AJOUTE_RAPPORT) {
        AjouteAuRapport();
        return true;
    }
    if (event->type() == WM_DEPOT_TEXTE) {
        DeposeTexte(static_cast<EvDepotTexte *>(event)->Texte);
        return true;
    }
    return QWidget::event(event);
}

namespace {

// A group dragged from anywhere but this window's own list, or a text from another program.
bool accepte(const QMimeData *data, const QObject *liste) {
    const TTgenDragObject *groupe = GroupeDeplace(data);
    return (groupe != nullptr && groupe->Source() != liste) || TexteExterne(data);
}

} // namespace

void TFenCooc::dragEnterEvent(QDragEnterEvent *event) {
    // Enter and move apply the same test, so the cursor shows the same answer the drop will give.
    if (accepte(event->mimeData(), m_liste)) {
        event->acceptProposedAction();
    }
}

void TFenCooc::dragMoveEvent(QDragMoveEvent *event) {
    if (accepte(event->mimeData(), m_liste)) {
        event->acceptProposedAction();
    }
}

void TFenCooc::dropEvent(QDropEvent *event) {
    if (!accepte(event->mimeData(), m_liste)) {
        return;
    }
    event->acceptProposedAction();
    // A group is tried first; only a drop with no group falls back to its text.
    if (const TTgenDragObject *groupe = GroupeDeplace(event->mimeData())) {
        Depose(groupe->Contenu());
    } else {
        DeposeTexte(event->mimeData()->text());
    }
}

} // namespace morvix::ui
