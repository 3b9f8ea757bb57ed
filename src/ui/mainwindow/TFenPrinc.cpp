/*
 * Builds and drives the main window. A toolbar panel sits above a splitter that holds the tabbed
 * left panel (navigation, report and docked lists) and the area of child windows. A vertical bar
 * of sheet tabs runs on the right, with menus above and a status bar holding a progress gauge and
 * a cancel button. Toolbar buttons are found again by object name, and menu actions replay their
 * clicks, so both follow the enabled state set by ActiveCommandesBase and TacheEnCours. Text
 * dropped from other programs comes back as a posted EvDepotTexte and becomes a one-form group;
 * dropped groups are rebuilt against the open base and queued in the group container.
 */
#include "mainwindow/TFenPrinc.h"

#include "Aide.h"
#include "mainwindow/GardeZoneMdi.h"
#include "util/PlacementFenetres.h"

#include "Interaction.h"
#include "OuvertureFenetres.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "dictionary/TFenDicNum.h"
#include "groups/Tgen.h"
#include "mainwindow/ConteneurGroupes.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "mainwindow/Glyphes.h"
#include "mainwindow/TFenNavig.h"
#include "report/TFenEddy.h"
#include "sections/TFenParamCarte.h"
#include "sections/TFenParamSpecSect.h"
#include "util/Programme.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morvix::ui {

namespace {

// The toolbar panel: also the drop target for texts dragged in from other programs.
class PanneauOutils : public QWidget {
  public:
    // The panel is a child of the main window it posts drops to.
    explicit PanneauOutils(TFenPrinc *fen) : QWidget(fen), m_fen(fen) {
        setObjectName(QStringLiteral("Panel1"));
        setAcceptDrops(true);
        setFixedHeight(52);
    }

  protected:
    // Only text that lacks the program's own format is accepted, both on entering and on moving.
    // Internal drags and non-text data are left unaccepted, so the cursor shows they are refused
    // here.
    void dragEnterEvent(QDragEnterEvent *event) override {
        if (TexteExterne(event->mimeData())) {
            event->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent *event) override {
        if (TexteExterne(event->mimeData())) {
            event->acceptProposedAction();
        }
    }
    void dropEvent(QDropEvent *event) override {
        if (!TexteExterne(event->mimeData())) {
            return;
        }
        // The text is posted rather than handled here, so the drop finishes before DepotTexte
        // looks the form up and builds a group.
        QApplication::postEvent(m_fen, new EvDepotTexte(event->mimeData()->text()));
        event->acceptProposedAction();
    }

  private:
    TFenPrinc *m_fen;
};

} // namespace

TFenPrinc::TFenPrinc(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FenPrinc"));
    setWindowTitle(Tr("Morvix3"));
    setWindowIcon(IconeGlyphe(Glyphe::PCLC));

    auto *central = new QWidget;
    auto *colonne = new QVBoxLayout(central);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // CreeBarreOutils fills this panel. It must run before CreeMenus and ActiveCommandesBase,
    // which look its buttons up by object name.
    m_panel1 = new PanneauOutils(this);
    CreeBarreOutils(m_panel1);
    colonne->addWidget(m_panel1);

    auto *milieu = new QHBoxLayout;
    milieu->setContentsMargins(0, 0, 0, 0);
    milieu->setSpacing(0);
    // Creates m_panneauFond, m_panBtnRetreci and m_navig, which the lines below and the navigation
    // connections further down use.
    CreePanneauGauche();
    // The left panel and its strip on one side of a splitter, the windows on the other.
    auto *gauche = new QWidget;
    gauche->setObjectName(QStringLiteral("Gauche"));
    auto *ligneGauche = new QHBoxLayout(gauche);
    ligneGauche->setContentsMargins(0, 0, 0, 0);
    ligneGauche->setSpacing(0);
    ligneGauche->addWidget(m_panneauFond, 1);
    ligneGauche->addWidget(m_panBtnRetreci);
    m_mdi = new QMdiArea;
    // The guard becomes a child of the area and watches its viewport from here on. Each frame
    // still has to be registered, which AjouteEnfant does.
    m_gardeZone = new GardeZoneMdi(m_mdi);
    m_mdi->setObjectName(QStringLiteral("ClientMdi"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_separateur = new QSplitter(Qt::Horizontal);
    m_separateur->setObjectName(QStringLiteral("Separateur"));
    m_separateur->setChildrenCollapsible(false);
    // A horizontal splitter only prefers its height: it must take the free height.
    m_separateur->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_separateur->addWidget(gauche);
    m_separateur->addWidget(m_mdi);
    // Only the window side grows when the frame widens. The left side starts at 306: the panel's
    // 296 plus the 10-pixel strip.
    m_separateur->setStretchFactor(0, 0);
    m_separateur->setStretchFactor(1, 1);
    m_separateur->setSizes({296 + 10, 1024});
    // Moving the splitter changes the room left for child windows, so the stored free width and
    // height are recomputed.
    connect(m_separateur, &QSplitter::splitterMoved, this, [this] { CalculeZoneLibre(); });
    milieu->addWidget(m_separateur, 1);
    m_onglets = new QTabBar;
    m_onglets->setObjectName(QStringLiteral("OngletsFeuilles"));
    m_onglets->setShape(QTabBar::RoundedEast);
    m_onglets->setExpanding(false);
    m_onglets->setContextMenuPolicy(Qt::CustomContextMenu);
    milieu->addWidget(m_onglets);
    colonne->addLayout(milieu, 1);
    setCentralWidget(central);

    // The old sheet is left only when there was one and it differs from the new one. An index of
    // -1 (no tab) is stored without entering any sheet.
    connect(m_onglets, &QTabBar::currentChanged, this, [this](int nouvelle) {
        if (m_feuilleCourante >= 0 && m_feuilleCourante != nouvelle) {
            QuitteFeuille(m_feuilleCourante);
        }
        m_feuilleCourante = nouvelle;
        if (nouvelle >= 0) {
            EntreFeuille(nouvelle);
        }
    });
    // A right click on a tab only shows that tab's full name in a message box.
    connect(m_onglets, &QTabBar::customContextMenuRequested, this, [this](const QPoint &p) {
        const int i = m_onglets->tabAt(p);
        if (i >= 0) {
            Message(this, QMessageBox::NoIcon, Tr("Morvix3"), m_onglets->tabText(i),
                    QMessageBox::Ok);
        }
    });

    CreeMenus();
    CreeBarreEtat();
    // A single-shot 1 ms timer: starting it defers Mosaique to the event loop, and several starts
    // within that time give a single tiling.
    m_timerTile = new QTimer(this);
    m_timerTile->setObjectName(QStringLiteral("TimerTile"));
    m_timerTile->setInterval(1);
    m_timerTile->setSingleShot(true);
    connect(m_timerTile, &QTimer::timeout, this, &TFenPrinc::Mosaique);
    connect(m_navig, &TFenNavig::FenetreChoisie, this, &TFenPrinc::ChoixNoeud);
    connect(m_navig, &TFenNavig::NoeudChoisi, this, &TFenPrinc::NoeudChoisi);
    // No base is open yet, so the base commands start disabled, and there is no report to save.
    ActiveCommandesBase(false);
    m_btnSauvRapport->setEnabled(false);
    // The report tree is set up after the left panel exists, because CreePanneauGauche is what
    // creates m_arbreRapport.
    InitArbreRapport();
    resize(1024, 720);
    m_paramCarte = new TFenParamCarte(this);
    m_paramSpecSect = new TFenParamSpecSect(this);
}

TFenPrinc::~TFenPrinc() {
    // No job may still read what goes below.
    m_taches.Arrete();
    // Windows built on the base go before it.
    FermeFenetresBase();
    m_rapport.reset();
    // Assigning an empty queue releases the queued groups while the base they were built on still
    // exists.
    m_queue = TgenQueue();
    m_corpus.RetireBase(m_base.get());
    m_base.reset();
}

// Finds a toolbar button by its object name. The names passed here must be ones that
// CreeBarreOutils gave to bouton.
QToolButton *TFenPrinc::Bouton(const char *nom) const {
    return m_panel1->findChild<QToolButton *>(QString::fromLatin1(nom));
}

void TFenPrinc::CreeBarreOutils(QWidget *panel) {
    auto *ligne = new QHBoxLayout(panel);
    ligne->setContentsMargins(4, 4, 4, 4);
    ligne->setSpacing(2);
    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("Logo"));
    logo->setPixmap(Logo());
    logo->setFixedSize(205, 42);
    ligne->addWidget(logo);
    ligne->addSpacing(6);
    // Makes one 38-pixel square button showing a 32-pixel glyph. The translated hint is also
    // stored in the indication property, from which ActiveCommandesBase rebuilds the tooltip.
    auto bouton = [&](const char *nom, Glyphe g, const char *indication) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoRaise(true);
        b->setIcon(IconeGlyphe(g));
        b->setIconSize(QSize(32, 32));
        b->setFixedSize(38, 38);
        b->setToolTip(Tr(indication));
        b->setProperty("indication", Tr(indication));
        b->setAccessibleName(Tr(indication));
        b->setToolTipDuration(4000);
        ligne->addWidget(b);
        return b;
    };
    connect(bouton("BtnSegment", Glyphe::Segment, "Nouvelle base (segmentation)"),
            &QToolButton::clicked, this, [this] { Segmente(QString()); });
    connect(bouton("BtnOuvrir", Glyphe::Ouvrir, "Ouverture d'une base"), &QToolButton::clicked,
            this, [this] { OuvreBase(QString()); });
    connect(bouton("BtnDocu", Glyphe::Docu, "Concordances et inventaires distributionnels"),
            &QToolButton::clicked, this, &TFenPrinc::BtnDocuClick);
    connect(bouton("BtnSR", Glyphe::SR, "Segments Répétés"), &QToolButton::clicked, this,
            &TFenPrinc::BtnSRClick);
    QToolButton *pclc =
        bouton("BtnPCLC", Glyphe::PCLC, "Principales caractéristiques Lexicométriques");
    m_menuPCLC = new QMenu(this);
    m_menuPCLC->setObjectName(QStringLiteral("PmnPCLC"));
    // The PCLC, sheet and window-list buttons open menus built by their Popup functions when
    // clicked. Each menu opens below its button, or to its right for the sheet menu.
    connect(pclc, &QToolButton::clicked, this,
            [this, pclc] { PmnPCLCPopup()->popup(pclc->mapToGlobal(QPoint(0, pclc->height()))); });
    connect(bouton("BtnPart", Glyphe::Part, "Statistiques par partie"), &QToolButton::clicked, this,
            &TFenPrinc::BtnPartClick);
    connect(bouton("BtnParag", Glyphe::Parag, "Carte des sections"), &QToolButton::clicked, this,
            &TFenPrinc::BtnParagClick);
    connect(bouton("BtnSelFormes", Glyphe::SelFormes, "Groupe de formes"), &QToolButton::clicked,
            this, &TFenPrinc::BtnSelFormesClick);
    connect(bouton("BtnClassif", Glyphe::Classif, "Classification des segments de texte"),
            &QToolButton::clicked, this, &TFenPrinc::BtnClassifClick);
    ligne->addSpacing(4);
    // The container shares m_queue; AjouteTgen calls Actualise after each addition so the
    // container reflects the new group.
    m_container = new ConteneurGroupes(m_queue);
    ligne->addWidget(m_container);
    connect(m_container, &ConteneurGroupes::GroupeDepose, this, &TFenPrinc::ContainerDragDrop);
    // Text dropped on the container follows the same posted-event path as text dropped on the
    // panel.
    connect(m_container, &ConteneurGroupes::TexteDepose, this,
            [this](const QString &t) { QApplication::postEvent(this, new EvDepotTexte(t)); });
    ligne->addSpacing(4);
    connect(bouton("BtnMosaique", Glyphe::Mosaique, "Mosaïque"), &QToolButton::clicked, this,
            &TFenPrinc::Mosaique);
    QToolButton *va =
        bouton("BtnVaVersFeuille", Glyphe::VaVersFeuille, "Déplacer vers une autre feuille");
    connect(va, &QToolButton::clicked, this,
            [this, va] { MenuFeuilles()->popup(va->mapToGlobal(QPoint(va->width(), 0))); });
    connect(bouton("BtnNvFeuille", Glyphe::NvFeuille, "Créer une nouvelle feuille"),
            &QToolButton::clicked, this, &TFenPrinc::NouvelleFeuille);
    connect(bouton("BtnAjouteRap", Glyphe::AjouteRap, "Ajouter au rapport"), &QToolButton::clicked,
            this, &TFenPrinc::BtnAjouteRapClick);
    connect(bouton("BtnOptions", Glyphe::Options, "Options..."), &QToolButton::clicked, this,
            &TFenPrinc::BtnOptionsClick);
    connect(bouton("BtnEdit", Glyphe::Edit, "Editeur"), &QToolButton::clicked, this,
            &TFenPrinc::BtnEditClick);
    connect(bouton("HelpBtn", Glyphe::Aide, "Aide"), &QToolButton::clicked, this,
            &TFenPrinc::HelpBtnClick);
    connect(bouton("ExitBtn", Glyphe::Quitter, "Quitter"), &QToolButton::clicked, this,
            &QWidget::close);
    QToolButton *liste = bouton("BtnListFen", Glyphe::ListFen, "Liste des fenêtres");
    m_menuListFen = new QMenu(this);
    m_menuListFen->setObjectName(QStringLiteral("PmnListFen"));
    connect(liste, &QToolButton::clicked, this, [this, liste] {
        PmnListFenPopup()->popup(liste->mapToGlobal(QPoint(0, liste->height())));
    });
    ligne->addStretch(1);
}

void TFenPrinc::CreePanneauGauche() {
    m_panneauFond = new QWidget;
    m_panneauFond->setObjectName(QStringLiteral("PanneauFond"));
    m_panneauFond->setMinimumWidth(15);
    m_panneauFond->resize(296, m_panneauFond->height());
    auto *colonne = new QVBoxLayout(m_panneauFond);
    colonne->setContentsMargins(0, 0, 0, 0);
    m_listesGauche = new QTabWidget;
    m_listesGauche->setObjectName(QStringLiteral("ListesGauche"));
    m_listesGauche->setTabsClosable(true);
    colonne->addWidget(m_listesGauche);
    // Tabs 0 and 1, navigation and report, are fixed: close requests and double clicks are ignored
    // for them, and their close buttons are removed further down.
    connect(m_listesGauche, &QTabWidget::tabCloseRequested, this, [this](int i) {
        if (i >= 2) {
            m_listesGauche->widget(i)->close();
        }
    });
    // A double click on a docked window's tab takes it out, content and all, as a child
    // window of the frame; that window's menu docks it back.
    connect(m_listesGauche, &QTabWidget::tabBarDoubleClicked, this, [this](int i) {
        if (i >= 2) {
            DetacheListe(i);
        }
    });

    auto *pageNavig = new QWidget;
    pageNavig->setObjectName(QStringLiteral("PanneauNavig"));
    auto *colNavig = new QVBoxLayout(pageNavig);
    colNavig->setContentsMargins(0, 0, 0, 0);
    m_navig = new TFenNavig;
    colNavig->addWidget(m_navig, 1);
    m_listesGauche->addTab(pageNavig, Tr("Navigation"));

    auto *pageRapport = new QWidget;
    pageRapport->setObjectName(QStringLiteral("PageRapport"));
    auto *colRapport = new QVBoxLayout(pageRapport);
    colRapport->setContentsMargins(0, 0, 0, 0);
    m_arbreRapport = new QTreeWidget;
    m_arbreRapport->setObjectName(QStringLiteral("TreeViewRapport"));
    m_arbreRapport->setAccessibleName(Tr("Rapport"));
    m_arbreRapport->setHeaderHidden(true);
    colRapport->addWidget(m_arbreRapport, 1);
    auto *boutons = new QHBoxLayout;
    m_btnNouvRap = new QPushButton(Tr("Nouveau"));
    m_btnNouvRap->setObjectName(QStringLiteral("BtnNouvRap"));
    m_btnNouvRap->setToolTip(Tr("Créer un nouveau rapport"));
    m_btnSauvRapport = new QPushButton(Tr("Enregistrer"));
    m_btnSauvRapport->setObjectName(QStringLiteral("BtnSauvRapport"));
    m_btnSauvRapport->setToolTip(Tr("Enregistrer le rapport"));
    boutons->addWidget(m_btnNouvRap);
    boutons->addWidget(m_btnSauvRapport);
    colRapport->addLayout(boutons);
    connect(m_btnNouvRap, &QPushButton::clicked, this, &TFenPrinc::BtnNouvRapClick);
    connect(m_btnSauvRapport, &QPushButton::clicked, this, &TFenPrinc::BtnSauvRapportClick);
    m_listesGauche->addTab(pageRapport, Tr("Rapport"));
    for (int i = 0; i < 2; ++i) {
        // Both sides are cleared, because some styles place the close button on the left of the
        // tab.
        m_listesGauche->tabBar()->setTabButton(i, QTabBar::RightSide, nullptr);
        m_listesGauche->tabBar()->setTabButton(i, QTabBar::LeftSide, nullptr);
    }

    // A 10-pixel strip holding the button that collapses or reopens the left panel.
    m_panBtnRetreci = new QWidget;
    m_panBtnRetreci->setObjectName(QStringLiteral("PanBtnRetreci"));
    m_panBtnRetreci->setFixedWidth(10);
    auto *colStrip = new QVBoxLayout(m_panBtnRetreci);
    colStrip->setContentsMargins(0, 0, 0, 0);
    auto *retreci = new QToolButton;
    retreci->setObjectName(QStringLiteral("BtnRetreci"));
    retreci->setText(QStringLiteral("|<"));
    retreci->setToolTip(Tr("Cacher / montrer le panneau de navigation"));
    retreci->setAccessibleName(Tr("Cacher / montrer le panneau de navigation"));
    retreci->setFixedWidth(10);
    QFont petite = retreci->font();
    petite.setPixelSize(8);
    retreci->setFont(petite);
    colStrip->addWidget(retreci);
    colStrip->addStretch(1);
    connect(retreci, &QToolButton::clicked, this, &TFenPrinc::BtnRetreciClick);
}

void TFenPrinc::CreeMenus() {
    QMenu *fichier = menuBar()->addMenu(Tr("&Fichier"));
    connect(fichier->addAction(Tr("&Nouveau")), &QAction::triggered, this,
            [this] { Segmente(QString()); });
    QAction *ouvrir = fichier->addAction(Tr("&Ouvrir..."));
    ouvrir->setObjectName(QStringLiteral("ActionOuvrir"));
    connect(ouvrir, &QAction::triggered, this, [this] { OuvreBase(QString()); });
    fichier->addSeparator();
    connect(fichier->addAction(Tr("&Quitter")), &QAction::triggered, this, &QWidget::close);

    QMenu *traitement = menuBar()->addMenu(Tr("&Traitement"));
    QAction *sections = traitement->addAction(Tr("Carte des &sections"));
    QAction *partition = traitement->addAction(Tr("&Partition"));
    partition->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction *concordance = traitement->addAction(Tr("&Concordance"));
    // An empty co-occurrence window, for a pole dropped on it.
    connect(traitement->addAction(Tr("C&ooccurrences")), &QAction::triggered, this, [this] {
        if (m_base) {
            OuvreCooccurrences(*this, nullptr);
        }
    });
    QAction *classification = traitement->addAction(Tr("C&lassification des segments"));
    traitement->addSeparator();
    QAction *lemmes = traitement->addAction(Tr("&Lemmes et catégories"));
    lemmes->setObjectName(QStringLiteral("ActionLemmes"));
    connect(lemmes, &QAction::triggered, this, [this] { CalculeLemmes(); });
    QAction *lemmatise = traitement->addAction(Tr("Lemmatiser la &base..."));
    lemmatise->setObjectName(QStringLiteral("ActionLemmatise"));
    connect(lemmatise, &QAction::triggered, this, &TFenPrinc::LemmatiseBase);
    // Each menu command replays its toolbar button's click, but only while the button is enabled,
    // so the menus follow the buttons' availability. The button is the connection's context, so
    // the link goes away with the button.
    for (auto [action, nom] :
         {std::pair{sections, "BtnParag"}, std::pair{partition, "BtnPart"},
          std::pair{concordance, "BtnDocu"}, std::pair{classification, "BtnClassif"}}) {
        QToolButton *b = Bouton(nom);
        connect(action, &QAction::triggered, b, [b] {
            if (b->isEnabled()) {
                b->click();
            }
        });
    }

    m_menuFenetre = menuBar()->addMenu(Tr("Fe&nêtre"));
    // The menu is rebuilt each time it opens, so the window list and the check mark on the active
    // window are current. Clearing it first drops the previous actions along with their
    // connections.
    connect(m_menuFenetre, &QMenu::aboutToShow, this, [this] {
        m_menuFenetre->clear();
        connect(m_menuFenetre->addAction(Tr("&Mosaïque")), &QAction::triggered, this,
                &TFenPrinc::Mosaique);
        connect(m_menuFenetre->addAction(Tr("&Cascade")), &QAction::triggered, m_mdi,
                &QMdiArea::cascadeSubWindows);
        connect(m_menuFenetre->addAction(Tr("&Réorganiser les icônes")), &QAction::triggered, this,
                [this] {
                    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
                        if (w->isMinimized()) {
                            w->showMinimized();
                        }
                    }
                });
        const auto fenetres = m_mdi->subWindowList();
        if (!fenetres.isEmpty()) {
            m_menuFenetre->addSeparator();
        }
        for (int i = 0; i < fenetres.size(); ++i) {
            QMdiSubWindow *w = fenetres[i];
            QAction *a =
                m_menuFenetre->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
            a->setCheckable(true);
            a->setChecked(w == m_mdi->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
        }
    });
}

void TFenPrinc::CreeBarreEtat() {
    QStatusBar *barre = statusBar();
    barre->setObjectName(QStringLiteral("StatusBar1"));
    m_gauge = new QProgressBar;
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    // The gauge runs from 0 to 200 without text; the step functions stop at 200.
    m_gauge->setRange(0, 200);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(false);
    m_gauge->setFixedWidth(200);
    barre->addWidget(m_gauge);
    m_btnAnnuler = new QPushButton(Tr("Annuler"));
    m_btnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    m_btnAnnuler->setToolTip(Tr("Arrêter le calcul en cours (Échap)"));
    m_btnAnnuler->setAccessibleName(Tr("Arrêter le calcul en cours"));
    m_btnAnnuler->setVisible(false);
    // A click leaves the focus in the window whose job it stops (Esc does the same).
    m_btnAnnuler->setFocusPolicy(Qt::TabFocus);
    barre->addWidget(m_btnAnnuler);
    // The job runner drives the gauge, the cancel button and the status text itself.
    m_taches.AttribGauge(m_gauge);
    m_taches.AttribBoutonAnnuler(m_btnAnnuler);
    m_taches.AttribMessage([this](const QString &texte) { StatusMessage(texte); });
    auto *echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    echap->setObjectName(QStringLiteral("RaccourciAnnuler"));
    // Only while a job runs, and only in the main window: Esc keeps closing dialogs.
    echap->setContext(Qt::WindowShortcut);
    echap->setEnabled(false);
    // The runner is the context of this connection, and Esc cancels only while the runner reports
    // it is busy.
    connect(echap, &QShortcut::activated, &m_taches, [this] {
        if (m_taches.Occupe()) {
            m_taches.Annule();
        }
    });
    connect(&m_taches, &ExecuteurTaches::OccupeChange, this, &TFenPrinc::TacheEnCours);
    // Panel 0 is created but never added to the bar. Panels 1 and 2 are shown, the last one taking
    // the spare width, and StatusMessage writes to panel 1.
    const int largeurs[3] = {200, 175, 50};
    for (int i = 0; i < 3; ++i) {
        m_panneaux[i] = new QLabel;
        m_panneaux[i]->setObjectName(QStringLiteral("Panneau%1").arg(i));
        if (i > 0) {
            m_panneaux[i]->setMinimumWidth(largeurs[i]);
            barre->addWidget(m_panneaux[i], i == 2 ? 1 : 0);
        }
    }
}

// actif switches the base commands on or off. The analysis buttons also need their Disponible
// check, and an unavailable one gets a tooltip saying so whatever actif is.
void TFenPrinc::ActiveCommandesBase(bool actif) {
    for (const char *nom : {"BtnNvFeuille", "BtnVaVersFeuille", "BtnAjouteRap"}) {
        Bouton(nom)->setEnabled(actif);
    }
    const std::pair<const char *, bool> analyses[] = {
        {"BtnParag", BtnParagDisponible()},         {"BtnDocu", BtnDocuDisponible()},
        {"BtnPart", BtnPartDisponible()},           {"BtnSR", BtnSRDisponible()},
        {"BtnSelFormes", BtnSelFormesDisponible()}, {"BtnClassif", BtnClassifDisponible()}};
    for (const auto &[nom, disponible] : analyses) {
        QToolButton *b = Bouton(nom);
        b->setEnabled(actif && disponible);
        const QString indication = b->property("indication").toString();
        b->setToolTip(disponible
                          ? indication
                          : indication + Tr("\n(cette commande n'est pas encore disponible)"));
    }
    // The actions are looked up by object name and skipped if none is found.
    for (const char *nom : {"ActionLemmes", "ActionLemmatise"}) {
        if (QAction *a = findChild<QAction *>(QString::fromLatin1(nom))) {
            a->setEnabled(actif);
        }
    }
}

// Runs on each change of the runner's busy state. Esc works only while busy, opening or segmenting
// a base is blocked, and with a base open the repeated-segments button also waits for the job to
// end.
void TFenPrinc::TacheEnCours(bool occupe) {
    if (auto *echap = findChild<QShortcut *>(QStringLiteral("RaccourciAnnuler"))) {
        echap->setEnabled(occupe);
    }
    for (const char *nom : {"BtnSegment", "BtnOuvrir"}) {
        Bouton(nom)->setEnabled(!occupe);
    }
    if (m_base) {
        Bouton("BtnSR")->setEnabled(!occupe && BtnSRDisponible());
    }
    if (QAction *ouvrir = findChild<QAction *>(QStringLiteral("ActionOuvrir"))) {
        ouvrir->setEnabled(!occupe);
    }
    if (!occupe && m_fermerApresTache) {
        // The close asked for during the job: once the flow that waited for it has returned.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// The value is clamped so that extra steps leave a full bar. repaint draws at once instead of
// waiting for the event loop.
void TFenPrinc::GaugeStepIt() {
    m_gauge->setValue(std::min(m_gauge->maximum(), m_gauge->value() + 1));
    m_gauge->repaint();
}

void TFenPrinc::GaugeStepBy2() {
    m_gauge->setValue(std::min(m_gauge->maximum(), m_gauge->value() + 2));
    m_gauge->repaint();
}

void TFenPrinc::GaugeReset() {
    m_gauge->setValue(0);
    m_gauge->repaint();
}

// The bar is repainted at once, as the gauge is, so the text appears without waiting for the event
// loop.
void TFenPrinc::StatusMessage(const QString &texte) {
    m_panneaux[1]->setText(texte);
    statusBar()->repaint();
}

// Computes the room left for child windows. The width is the frame width minus the left panel, the
// strip and the sheet tab bar. The height is the frame height minus the toolbar panel, the status
// bar and the menu bar when it is shown. For example, at 1024 wide with a 296 panel, a 10 strip
// and a 30-pixel tab bar, 688 remains.
void TFenPrinc::CalculeZoneLibre() {
    m_largeurLibre =
        width() - m_panneauFond->width() - m_panBtnRetreci->width() - m_onglets->sizeHint().width();
    m_hauteurLibre = height() - m_panel1->height() - statusBar()->height() -
                     (menuBar()->isVisible() ? menuBar()->height() : 0);
}

void TFenPrinc::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    CalculeZoneLibre();
}

bool TFenPrinc::event(QEvent *event) {
    // The custom text-drop event is handled and consumed here; every other event goes to
    // QMainWindow.
    if (event->type() == WM_DEPOT_TEXTE) {
        DepotTexte(static_cast<EvDepotTexte *>(event)->Texte);
        return true;
    }
    return QMainWindow::event(event);
}

// Does nothing without a base. The trimmed text is converted by VersCp1252 and looked up in the
// base's dictionary, and a negative code ends the drop without adding a group.
void TFenPrinc::DepotTexte(const QString &texte) {
    if (!m_base) {
        return;
    }
    const std::string forme = VersCp1252(texte.trimmed());
    const int32_t code = m_base->LocFormDic(forme, true);
    if (code < 0) {
        return;
    }
    // The group holds a single code, passed as a pointer to that one value with a count of 1.
    AjouteTgen(std::make_unique<Tgen>(m_base.get(), &code, 1, nullptr));
}

void TFenPrinc::ContainerDragDrop(const TgenDrag &drag) {
    if (!m_base) {
        return;
    }
    // A wait cursor is shown while the group is rebuilt from the dropped data and queued.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    AjouteTgen(TgenDepuisDepot(*m_base, drag, true));
    QGuiApplication::restoreOverrideCursor();
}

void TFenPrinc::AjouteTgen(std::unique_ptr<Tgen> groupe) {
    m_queue.AjouteTgen(std::move(groupe));
    m_container->Actualise();
}

// Puts a window in a new tab of the left panel and keeps the tab text in step with the window
// title. The window is deleted when it closes, and QTabWidget drops the tab of a destroyed widget.
void TFenPrinc::Docke(QWidget *fenetre) {
    const int page = m_listesGauche->addTab(fenetre, fenetre->windowTitle());
    connect(fenetre, &QWidget::windowTitleChanged, m_listesGauche,
            [this, fenetre](const QString &t) {
                const int i = m_listesGauche->indexOf(fenetre);
                if (i >= 0) {
                    m_listesGauche->setTabText(i, t);
                }
            });
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    (void)page;
}

QMdiSubWindow *TFenPrinc::DetacheListe(int onglet) {
    QWidget *fenetre = m_listesGauche->widget(onglet);
    // Tabs 0 and 1 are never detached.
    if (onglet < 2 || fenetre == nullptr) {
        return nullptr;
    }
    const QString titre = m_listesGauche->tabText(onglet);
    // removeTab does not delete the widget; AjouteEnfant then moves it into a new frame in the
    // area.
    m_listesGauche->removeTab(onglet);
    QMdiSubWindow *cadre = AjouteEnfant(fenetre);
    fenetre->show(); // a tab that was not the current one was hidden
    cadre->show();
    QPointer<QWidget> liste(fenetre);
    QAction *ancre = cadre->systemMenu()->addAction(Tr("Ancrer dans le panneau de gauche"));
    ancre->setObjectName(QStringLiteral("ActionAncrer"));
    // liste is guarded, so a list that was closed as a window is not docked back.
    // setWidget(nullptr) takes the list out of the frame first; otherwise the frame, which deletes
    // itself on close, would take the list with it.
    connect(ancre, &QAction::triggered, this, [this, cadre, liste, titre] {
        if (!liste) {
            return;
        }
        cadre->setWidget(nullptr);
        m_listesGauche->setCurrentIndex(m_listesGauche->addTab(liste, titre));
        cadre->close();
    });
    return cadre;
}

QMdiSubWindow *TFenPrinc::MontreDevant(QWidget *fenetre, bool maximise) {
    const QMdiSubWindow *devant = m_mdi->activeSubWindow();
    // A new window opens maximised when asked, or when the current front window is maximised, so
    // the area keeps its maximised look.
    const bool agrandie = maximise || (devant != nullptr && devant->isMaximized());
    QMdiSubWindow *cadre = AjouteEnfant(fenetre);
    if (agrandie) {
        cadre->showMaximized();
    } else {
        cadre->show();
    }
    // Activation and raise put the new frame in front even if it is not maximised.
    m_mdi->setActiveSubWindow(cadre);
    cadre->raise();
    return cadre;
}

QMdiSubWindow *TFenPrinc::AjouteEnfant(QWidget *fenetre) {
    QMdiSubWindow *cadre = m_mdi->addSubWindow(fenetre);
    // Each frame made here deletes itself on close and is watched by the zone guard.
    cadre->setAttribute(Qt::WA_DeleteOnClose);
    m_gardeZone->Surveille(cadre);
    return cadre;
}

void TFenPrinc::Mosaique() {
    // The visible windows at their normal size, tiled over the area; a window whose minimum
    // size exceeds its tile overlaps its neighbours but stays inside.
    std::vector<QMdiSubWindow *> fenetres;
    // Creation order gives each window a stable tile, with the oldest window getting the first
    // tile.
    for (QMdiSubWindow *c : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (c->isVisible() && !c->isMinimized()) {
            fenetres.push_back(c);
        }
    }
    const QSize zone = m_mdi->viewport()->size();
    const std::vector<RectFenetre> tuiles =
        morvix::Mosaique(static_cast<int32_t>(fenetres.size()), zone.width(), zone.height());
    // Both bounds stop at the shorter of the window list and the tile list. A maximised window is
    // restored to normal before it takes its tile, and Replace then pulls back a window whose
    // minimum size made it spill past the area.
    for (size_t i = 0; i < fenetres.size() && i < tuiles.size(); ++i) {
        if (fenetres[i]->isMaximized()) {
            fenetres[i]->showNormal();
        }
        fenetres[i]->setGeometry(tuiles[i].x, tuiles[i].y, tuiles[i].l, tuiles[i].h);
        m_gardeZone->Replace(fenetres[i]);
    }
}

void TFenPrinc::BtnRetreciClick() {
    // Toggles between collapsed (15) and open (296): a panel wider than 295 collapses and any
    // narrower one opens. The window side keeps the rest of the splitter's total, never less than
    // 0.
    const int largeur = m_panneauFond->width() > 295 ? 15 : 296;
    QList<int> tailles = m_separateur->sizes();
    const int total = tailles.value(0) + tailles.value(1);
    const int gauche = largeur + m_panBtnRetreci->width();
    m_separateur->setSizes({gauche, std::max(0, total - gauche)});
    m_panneauFond->resize(largeur, m_panneauFond->height());
    CalculeZoneLibre();
}

// Shows no dialog. It fills the options fields with the current number of labels and with texte,
// applies them to m_reglages, and returns Applique's result, which is empty when there is no
// error.
QString TFenPrinc::ReglageMaxart(const QString &texte) {
    TFenOpt dialogue(QString(), this);
    dialogue.EdEtiqs()->setText(QString::number(m_reglages.NbEtiqs));
    dialogue.EdMaxart()->setText(texte);
    return dialogue.Applique(m_reglages);
}

void TFenPrinc::BtnOptionsClick() {
    // The dialog receives the native path of the data folder's "Musiques" entry.
    TFenOpt dialogue(DeCheminNatif(DossierDonnees() + "Musiques"), this);
    if (dialogue.exec() != QDialog::Accepted) {
        return;
    }
    const QString erreur = dialogue.Applique(m_reglages);
    if (!erreur.isEmpty()) {
        Message(this, QMessageBox::Critical, Tr("Morvix3"), erreur, QMessageBox::Ok);
    }
}

void TFenPrinc::BtnAjouteRapClick() {
    if (QMdiSubWindow *active = m_mdi->activeSubWindow()) {
        // The request is posted to the content of the active window; with no active window,
        // nothing happens.
        QApplication::postEvent(active->widget(), new QEvent(WM_AJOUTE_RAPPORT));
    }
}

void TFenPrinc::OuvrePage(const QString &page) {
    // Opens the page through Interactions and warns with the page path if no browser could be
    // launched.
    if (!Interactions().ouvreDocument(page)) {
        Message(this, QMessageBox::Warning, Tr("Morvix3"),
                Tr("Aucun navigateur n'a pu être lancé pour ouvrir la page\n%1").arg(page),
                QMessageBox::Ok);
    }
}

void TFenPrinc::BtnEditClick() { OuvrePage(DeCheminNatif(DossierDonnees() + "rapport/index.htm")); }

void TFenPrinc::HelpBtnClick() { OuvreSommaireAide(this); }

} // namespace morvix::ui
