/*
 * Builds the partition window's three tab pages and its right-hand button panel, and routes
 * clicks, drags and drops on its grids to the partition, the specificity table and the
 * chronological result. Mouse events on the PCLC grid's viewport go through eventFilter to
 * filtrePCLC, which turns a press and release into PCLCClic and a long enough move into a drag of
 * the partition. Drops on either viewport of the specificity grid go through filtreDepot to
 * DeposeGroupe, and header clicks and the sort buttons reorder the current result under a wait
 * cursor before refreshing its model. The PCLC click, specificity header, sort key and drop
 * handlers do nothing while m_calculEnCours is set. The calculation buttons follow the job
 * runner's busy state through activeBoutons.
 */
#include "partitions/TFenStatPart.h"

#include "ExportTableau.h"
#include "GrilleCouleurs.h"
#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "afc/CarteFactorielle.h"
#include "base/charg1.h"
#include "corpus/Corpus.h"
#include "groups/TgenDrag.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "mainwindow/TFenPrinc.h"
#include "partitions/DelegueTableSpec.h"
#include "partitions/GrilleFigee.h"
#include "partitions/ModeleChrono.h"
#include "partitions/ModelePCLC.h"
#include "partitions/ModeleTableSpec.h"
#include "partitions/Partition.h"
#include "partitions/TextesPartition.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morvix::ui {

namespace {

// The drag of the partition starts after this many pixels.
constexpr int kDistanceDrag = 10;

// Restores the normal cursor however the function ends.
struct Sablier {
    Sablier() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is deleted so each pushed override cursor is popped exactly once, by the one object
    // that pushed it.
    Sablier(const Sablier &) = delete;
    Sablier &operator=(const Sablier &) = delete;
};

// Draws the vocabulary-growth icon at run time on a transparent 24×24 pixmap: black axes along the
// left and bottom edges, then a blue cubic curve rising from the corner (3, 21) to near the top
// right.
QIcon iconeAccroissement() {
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter peintre(&p);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(Qt::black, 1));
    peintre.drawLine(3, 21, 21, 21);
    peintre.drawLine(3, 21, 3, 3);
    QPainterPath courbe(QPointF(3, 21));
    courbe.cubicTo(QPointF(6, 6), QPointF(12, 5), QPointF(21, 4));
    peintre.setPen(QPen(QColor(0, 0, 200), 2));
    peintre.drawPath(courbe);
    return QIcon(p);
}

// Columns wide enough for their header in any language, at least the given width.
void largeurs(QTableView *vue, std::initializer_list<int> minimums) {
    // Each minimum applies to the column of the same index, starting at 0; columns past the list
    // keep their width.
    int c = 0;
    for (int minimum : minimums) {
        const QString titre = vue->model()->headerData(c, Qt::Horizontal).toString();
        // The header text plus 14 pixels of padding wins when it is wider: a header measuring 40
        // px against a minimum of 29 gives 54, against a minimum of 224 gives 224.
        vue->setColumnWidth(c, std::max(minimum, vue->fontMetrics().horizontalAdvance(titre) + 14));
        ++c;
    }
}

} // namespace

// Builds the pages first, since the panel and the hidden section list are laid out around m_pages,
// then ties the buttons to the job runner.
TFenStatPart::TFenStatPart(TFenPrinc &fen, Partition &partition, QWidget *parent)
    : QWidget(parent), m_fen(fen), m_partition(partition) {
    setObjectName(QStringLiteral("FenStatPart"));
    setAttribute(Qt::WA_DeleteOnClose);
    const charg1 &base = partition.Base();
    setWindowTitle(Tr("Principales caractéristiques de la partition : ") +
                   DeCp1252(base.RetourneGraphie(partition.Cle, false)));

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_pages->setTabPosition(QTabWidget::South);
    creePagePCLC();
    creePageSpec();
    creePageChrono();
    // Indexes 1 and 2 are the specificity and chronology tabs, by the order of the three calls
    // above; they stay hidden until montrePage shows them with a result.
    m_pages->setTabVisible(1, false);
    m_pages->setTabVisible(2, false);
    m_pages->setCurrentIndex(0);

    // The section views of the corpus, in a hidden bar: nothing reads the choice.
    m_listeSections = new QComboBox;
    m_listeSections->setObjectName(QStringLiteral("ListeSections"));
    // Entry 0 stands for no section, so section s sits at entry s + 1.
    m_listeSections->addItem(Tr("<Aucun>"));
    Corpus &corpus = fen.CorpusModele();
    for (int32_t s = 0; s < corpus.NbSections(); ++s) {
        const Section &vue = *corpus.SectionI(s).Sect;
        QString texte = Tr("Délimiteurs : ");
        // Each entry lists the section's delimiters, each preceded by a space, converted through
        // DeCp1252.
        for (int32_t d = 0; d < vue.NbDelims; ++d) {
            texte += QLatin1Char(' ') +
                     DeCp1252(vue.Base->RetourneGraphie(vue.Delims[static_cast<size_t>(d)], false));
        }
        m_listeSections->addItem(texte);
    }
    m_listeSections->setVisible(false);

    auto *panneau = new QWidget;
    panneau->setObjectName(QStringLiteral("PanneauDroit"));
    creePanneau(panneau);
    auto *gauche = new QVBoxLayout;
    gauche->setContentsMargins(0, 0, 0, 0);
    gauche->addWidget(m_listeSections);
    gauche->addWidget(m_pages, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(gauche, 1);
    layout->addWidget(panneau);

    // The calculation buttons are enabled or disabled each time the runner's busy state changes,
    // and set once now for the state at opening.
    connect(&fen.Taches(), &ExecuteurTaches::OccupeChange, this, [this] { activeBoutons(); });
    activeBoutons();
    resize(550, 400);
}

TFenStatPart::~TFenStatPart() = default;

void TFenStatPart::creePanneau(QWidget *panneau) {
    auto *colonne = new QVBoxLayout(panneau);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto *couleurs = new QGridLayout;
    couleurs->setSpacing(1);
    // Each colour colours the selected parts (as the factorial map's colouring does), from
    // the mouse or the keyboard; a screen reader says its colour.
    for (int i = 0; i < 16; ++i) {
        auto *case_ = new QToolButton;
        case_->setObjectName(QStringLiteral("ShCouleur%1").arg(i));
        case_->setFixedSize(14, 14);
        case_->setFocusPolicy(Qt::StrongFocus);
        case_->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }"
                           "QToolButton:focus { border: 2px solid palette(highlight); }")
                .arg(CouleurQt(kCouleursGrille[i]).name()));
        case_->setAccessibleName(NomCouleurGrille(i));
        case_->setToolTip(Tr("Colorier les parties sélectionnées en ") + NomCouleurGrille(i));
        // The colour is copied into the lambda so each button keeps its own value after the loop
        // moves on.
        const uint32_t couleur = kCouleursGrille[i];
        connect(case_, &QToolButton::clicked, this, [this, couleur] {
            // Collects the indexes of the parts whose Selec flag is set, in increasing order; with
            // none selected the empty vector is still passed on.
            std::vector<int32_t> selection;
            for (int32_t q = 0; q < m_partition.NbParties; ++q) {
                if (m_partition.Selec[static_cast<size_t>(q)]) {
                    selection.push_back(q);
                }
            }
            AppliqueClicCarte(m_partition, selection, ModeCarte::Coloriage, true, false, couleur);
            // Refreshes the PCLC grid so it shows the new colours.
            m_modelePCLC->Actualise();
        });
        // Two rows of eight: button i goes to row i / 8 and column i % 8, so button 11 lands at
        // row 1, column 3.
        couleurs->addWidget(case_, i / 8, i % 8);
    }
    colonne->addLayout(couleurs);
    auto *outils = new QHBoxLayout;
    for (auto [nom, indication] :
         {std::pair{"BtnSelection", Tr("Sélection")}, std::pair{"BtnColoriage", Tr("Coloriage")}}) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(nom));
        b->setText(indication);
        b->setToolTip(indication);
        b->setAccessibleName(indication);
        // These two have no action in this window.
        b->setEnabled(false);
        outils->addWidget(b);
    }
    colonne->addLayout(outils);
    // Creates a push button, connects it to the given member, adds it to the column and registers
    // it in m_boutonsCalcul so activeBoutons enables it with the runner; an empty indication
    // leaves no tooltip.
    auto bouton = [&](const char *nom, const QString &texte, const QString &indication,
                      void (TFenStatPart::*action)()) {
        auto *b = new QPushButton(texte);
        b->setObjectName(QString::fromLatin1(nom));
        if (!indication.isEmpty()) {
            b->setToolTip(indication);
        }
        connect(b, &QPushButton::clicked, this, action);
        colonne->addWidget(b);
        m_boutonsCalcul.push_back(b);
        return b;
    };
    bouton("BtnSpecifs", Tr("Spécifs"),
           Tr("Calcul des spécificités pour la partition\net le corpus sélectionnés"),
           &TFenStatPart::BtnSpecifsClick);
    bouton("BtnSpDiac", Tr("Sp Diac."),
           Tr("Calcul des accroissements spécifiques\net des spécificités chronologiques."),
           &TFenStatPart::BtnSpDiacClick);
    bouton("BtnAFC", Tr("AFC"), QString(), &TFenStatPart::BtnAFCClick);
    bouton("BtnCAH", Tr("CAH"), QString(), &TFenStatPart::BtnCAHClick);
    bouton("BtnPareto", Tr("Pareto"), QString(), &TFenStatPart::BtnParetoClick);
    // This button has no text, only the drawn icon, so its accessible name is set separately
    // below.
    QPushButton *acc = bouton("BtnAccVoc", QString(), Tr("Accroissement de vocabulaire"),
                              &TFenStatPart::BtnAccVocClick);
    acc->setIcon(iconeAccroissement());
    acc->setIconSize(QSize(24, 24));
    acc->setAccessibleName(Tr("Accroissement de vocabulaire"));
    bouton("BtnTableLexicale", Tr("Tableau..."),
           Tr("Exporte le tableau lexical formes (ou lemmes, segments,\ngroupes) × parties (CSV ou "
              "Matrix Market pour R)"),
           &TFenStatPart::BtnTableLexicaleClick);
    bouton("BtnSpTot", Tr("Sp. Tot"),
           Tr("Calcul des spécificités par partie,\nchronologiques et évolutives pour\ntoutes "
              "les parties et sur la totalité du\ncorpus."),
           &TFenStatPart::BtnSpTotClick);
    colonne->addStretch(1);
}

void TFenStatPart::creePagePCLC() {
    const charg1 &base = m_partition.Base();
    m_pagePCLC = new QWidget;
    m_pagePCLC->setObjectName(QStringLiteral("PagePCLC"));
    m_resume = new QPlainTextEdit;
    m_resume->setObjectName(QStringLiteral("Resume"));
    m_resume->setReadOnly(true);
    // Two lines of tab-separated figures from the base: occurrences and forms, then hapaxes and
    // the maximal frequency.
    m_resume->setPlainText(
        Tr("Nombre d'occurrences:") + QLatin1Char('\t') + QString::number(base.Nbocc()) +
        QLatin1Char('\t') + Tr("Nombre de formes:") + QStringLiteral("\t\t") +
        QString::number(base.Nbform()) + QLatin1Char('\n') + Tr("Nombre d'hapax:") +
        QStringLiteral("\t\t") + QString::number(base.Nhap()) + QLatin1Char('\t') +
        Tr("Fréquence maximale:") + QLatin1Char('\t') + QString::number(base.Fmax()));
    QPalette bulle = m_resume->palette();
    bulle.setColor(QPalette::Base, bulle.color(QPalette::ToolTipBase));
    bulle.setColor(QPalette::Text, bulle.color(QPalette::ToolTipText));
    m_resume->setPalette(bulle);
    // The height fits the two summary lines plus 12 pixels of frame and margin.
    m_resume->setFixedHeight(m_resume->fontMetrics().lineSpacing() * 2 + 12);
    // Tab stops every eight 'x' widths keep labels and figures of both lines aligned.
    m_resume->setTabStopDistance(m_resume->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 8);

    m_modelePCLC = new ModelePCLC(m_partition, this);
    m_grillePCLC = new QTableView;
    m_grillePCLC->setObjectName(QStringLiteral("GrillePCLC"));
    m_grillePCLC->setAccessibleName(Tr("Parties"));
    m_grillePCLC->setModel(m_modelePCLC);
    // Parts show their selection themselves: the view's own selection stays off.
    m_grillePCLC->setSelectionMode(QAbstractItemView::NoSelection);
    m_grillePCLC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grillePCLC->verticalHeader()->hide();
    m_grillePCLC->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 2, never under 16 pixels.
    m_grillePCLC->verticalHeader()->setDefaultSectionSize(
        std::max(16, m_grillePCLC->fontMetrics().height() + 2));
    // One minimum for each of the first eight columns of the PCLC model.
    largeurs(m_grillePCLC, {16, 29, 224, 50, 49, 48, 54, 64});
    // The filter hands the viewport's presses, moves and releases to filtrePCLC and swallows its
    // double clicks.
    m_grillePCLC->viewport()->installEventFilter(this);
    // Without tracking, move events arrive only while a button is held, which is the only case
    // filtrePCLC acts on.
    m_grillePCLC->viewport()->setMouseTracking(false);
    InstalleExportTableau(m_grillePCLC, QStringLiteral("parties.tsv"));

    auto *colonne = new QVBoxLayout(m_pagePCLC);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(m_resume);
    colonne->addWidget(m_grillePCLC, 1);
    m_pages->addTab(m_pagePCLC, Tr("PCLC"));
}

void TFenStatPart::creePageSpec() {
    m_pageSpec = new QWidget;
    m_pageSpec->setObjectName(QStringLiteral("PageTableSpec"));
    m_modeleSpec = new ModeleTableSpec(this);
    m_grilleSpec = new GrilleFigee;
    m_grilleSpec->setObjectName(QStringLiteral("GrilleSpec"));
    m_grilleSpec->setAccessibleName(Tr("Tableau des spécificités"));
    m_grilleSpec->setModel(m_modeleSpec);
    m_grilleSpec->setItemDelegate(new DelegueTableSpec(m_grilleSpec));
    m_grilleSpec->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilleSpec->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grilleSpec->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The frozen first column is a view of its own and needs the same read-only setting.
    m_grilleSpec->ColonneFigee()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilleSpec->SetHauteurLigne(std::max(16, m_grilleSpec->fontMetrics().height() + 2));
    m_grilleSpec->horizontalHeader()->setDefaultSectionSize(90);
    // Part names cut at their end (the tooltip and a wider column show them whole).
    m_grilleSpec->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_grilleSpec->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grilleSpec->horizontalHeader()->setSectionsClickable(true);
    // Both headers take clicks: the main grid answers for sections above 0 and the frozen column
    // for section 0, so each section reaches ClicEnteteSpec once.
    m_grilleSpec->ColonneFigee()->horizontalHeader()->setSectionsClickable(true);
    connect(m_grilleSpec->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                if (section > 0) {
                    ClicEnteteSpec(section);
                }
            });
    connect(m_grilleSpec->ColonneFigee()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                if (section == 0) {
                    ClicEnteteSpec(0);
                }
            });
    // Drops are accepted on both views and their viewports; the filter passes drag enter, move and
    // drop to filtreDepot.
    for (QTableView *v : {static_cast<QTableView *>(m_grilleSpec), m_grilleSpec->ColonneFigee()}) {
        v->setAcceptDrops(true);
        v->viewport()->setAcceptDrops(true);
        v->viewport()->installEventFilter(this);
    }
    InstalleExportTableau(m_grilleSpec, QStringLiteral("specificites-par-partie.tsv"));

    auto *barre = new QHBoxLayout;
    barre->addWidget(new QLabel(Tr("Tri par :")));
    m_rbFrequence = new QRadioButton(Tr("&fréquence"));
    m_rbFrequence->setObjectName(QStringLiteral("RbFrequence"));
    m_rbFrequence->setChecked(true);
    m_rbSpecificite = new QRadioButton(Tr("&spécificité"));
    m_rbSpecificite->setObjectName(QStringLiteral("RbSpecificite"));
    m_rbSpecificite->setToolTip(Tr("Cliquez sur ce bouton pour\ntrier par spécificité."));
    // Connected to clicked rather than toggled, so the automatic unchecking of the other button
    // does not call ClicCle a second time.
    connect(m_rbFrequence, &QRadioButton::clicked, this, [this] { ClicCle(true); });
    connect(m_rbSpecificite, &QRadioButton::clicked, this, [this] { ClicCle(false); });
    barre->addWidget(m_rbFrequence);
    barre->addWidget(m_rbSpecificite);
    barre->addStretch(1);

    auto *colonne = new QVBoxLayout(m_pageSpec);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(m_grilleSpec, 1);
    colonne->addLayout(barre);
    m_pages->addTab(m_pageSpec, Tr("TFG / Spécificités par partie"));
}

void TFenStatPart::creePageChrono() {
    m_pageChrono = new QWidget;
    m_pageChrono->setObjectName(QStringLiteral("PageChrono"));
    m_modeleChrono = new ModeleChrono(m_partition, this);
    m_grilleChrono = new QTableView;
    m_grilleChrono->setObjectName(QStringLiteral("GrilleChrono"));
    m_grilleChrono->setAccessibleName(Tr("Spécificités chronologiques"));
    m_grilleChrono->setModel(m_modeleChrono);
    m_grilleChrono->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilleChrono->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilleChrono->verticalHeader()->hide();
    m_grilleChrono->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grilleChrono->verticalHeader()->setDefaultSectionSize(
        std::max(16, m_grilleChrono->fontMetrics().height() + 2));
    // The frequency columns hold the base's highest frequency.
    const int nombre = m_grilleChrono->fontMetrics().horizontalAdvance(
                           QString::number(m_partition.Base().Fmax())) +
                       14;
    // Column 0 gets at least 204 pixels and the two frequency columns at least the width of Fmax's
    // digits plus 14: with Fmax measuring 40 px, nombre is 54 and both get 54.
    largeurs(m_grilleChrono, {204, std::max(36, nombre), std::max(35, nombre), 40, 68});
    m_grilleChrono->horizontalHeader()->setStretchLastSection(true);
    m_grilleChrono->horizontalHeader()->setSectionsClickable(true);
    connect(m_grilleChrono->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFenStatPart::ClicEnteteChrono);
    InstalleExportTableau(m_grilleChrono, QStringLiteral("specificites-chronologiques.tsv"));
    auto *colonne = new QVBoxLayout(m_pageChrono);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(m_grilleChrono);
    m_pages->addTab(m_pageChrono, Tr("Spécificités Chronologiques"));
}

QAbstractButton *TFenStatPart::Bouton(const char *nom) const {
    // findChild searches all descendants, so any named button of the window is found, not only
    // those of the panel; nullptr when none matches.
    return findChild<QAbstractButton *>(QString::fromLatin1(nom));
}

// Only the buttons registered by the panel's bouton helper are toggled; the colour buttons and the
// two disabled tool buttons keep their state.
void TFenStatPart::activeBoutons() {
    const bool libre = !m_fen.Taches().Occupe();
    for (QAbstractButton *b : m_boutonsCalcul) {
        b->setEnabled(libre);
    }
}

// Called when a table or a chronological result arrives, so its hidden tab appears and comes to
// the front.
void TFenStatPart::montrePage(QWidget *page) {
    m_pages->setTabVisible(m_pages->indexOf(page), true);
    m_pages->setCurrentWidget(page);
}

void TFenStatPart::PCLCClic(int32_t partie, int32_t colonne) {
    // Out-of-range parts, including -1 from a press outside the cells, are ignored.
    if (partie < 0 || partie >= m_partition.NbParties) {
        return;
    }
    // A job may be reading the marks (this window's, or an analysis run on the partition).
    if (m_calculEnCours || m_fen.Taches().Occupe()) {
        Bip();
        return;
    }
    const auto q = static_cast<size_t>(partie);
    // Unticking also clears the selection, so this method never leaves a part selected but
    // unticked.
    if (colonne == ModelePCLC::ColCoche) {
        m_partition.Cochee[q] = !m_partition.Cochee[q];
        if (!m_partition.Cochee[q]) {
            m_partition.Selec[q] = false;
        }
    } else if (m_partition.Cochee[q]) {
        m_partition.Selec[q] = !m_partition.Selec[q];
    }
    m_modelePCLC->Actualise();
}

bool TFenStatPart::filtrePCLC(QEvent *event) {
    // Only press, move and release reach this method, all mouse events, so the cast holds.
    auto *souris = static_cast<QMouseEvent *>(event);
    const QModelIndex index = m_grillePCLC->indexAt(souris->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (souris->button() == Qt::LeftButton) {
            // Records the pressed cell, or -1 outside the cells, and the point, for the release
            // test and the drag distance.
            m_appuiPartie = index.isValid() ? index.row() : -1;
            m_appuiColonne = index.isValid() ? index.column() : -1;
            m_appuiPosition = souris->position().toPoint();
        }
        // Press, move and release are all consumed, so the view itself never acts on them.
        return true;
    case QEvent::MouseMove:
        if ((souris->buttons() & Qt::LeftButton) && index.isValid()) {
            // A move shorter than the drag distance still counts as a click.
            if ((souris->position().toPoint() - m_appuiPosition).manhattanLength() >=
                kDistanceDrag) {
                // Clearing the pressed cell keeps the release that ends the drag from counting as
                // a click.
                m_appuiPartie = m_appuiColonne = -1;
                auto *drag = new QDrag(m_grillePCLC);
                drag->setMimeData(new TPartDragObject(m_grillePCLC, &m_partition));
                // exec runs until the drag ends; the mime data carries the partition for whatever
                // window accepts the drop.
                drag->exec(Qt::CopyAction);
            }
        }
        return true;
    case QEvent::MouseButtonRelease:
        // A release counts as a click on the pressed row or the pressed column: pressed at (3, 0),
        // a release at (3, 2) calls PCLCClic(3, 2) and toggles the selection, and one at (5, 0)
        // calls PCLCClic(5, 0) and ticks part 5.
        if (souris->button() == Qt::LeftButton && index.isValid() &&
            (index.row() == m_appuiPartie || index.column() == m_appuiColonne)) {
            PCLCClic(index.row(), index.column());
        }
        m_appuiPartie = m_appuiColonne = -1;
        return true;
    default:
        return false;
    }
}

// Only group drags are taken, and only when a table is installed and no computation runs;
// returning false otherwise lets the view handle the event as usual. Enter and move only accept,
// so the cursor shows the drop is allowed; the drop itself replaces the rows.
bool TFenStatPart::filtreDepot(QEvent *event) {
    auto *depot = static_cast<QDropEvent *>(event);
    const TTgenDragObject *groupe = GroupeDeplace(depot->mimeData());
    if (groupe == nullptr || m_table == nullptr || m_calculEnCours) {
        return false;
    }
    if (event->type() == QEvent::Drop) {
        DeposeGroupe(groupe->Contenu());
    }
    depot->acceptProposedAction();
    return true;
}

bool TFenStatPart::eventFilter(QObject *objet, QEvent *event) {
    if (objet == m_grillePCLC->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return filtrePCLC(event);
        // Swallowed, so a double click toggles a part once: its second press arrives as this event
        // and is dropped, and the release after it finds no pressed cell.
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    } else if (objet == m_grilleSpec->viewport() ||
               objet == m_grilleSpec->ColonneFigee()->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return filtreDepot(event);
        default:
            break;
        }
    }
    return QWidget::eventFilter(objet, event);
}

bool TFenStatPart::event(QEvent *event) {
    // A posted report request from elsewhere in the program; the result of AjouteRapport is not
    // used here.
    if (event->type() == WM_AJOUTE_RAPPORT) {
        AjouteRapport();
        return true;
    }
    return QWidget::event(event);
}

void TFenStatPart::ClicEnteteSpec(int section) {
    if (m_table == nullptr || m_calculEnCours) {
        return;
    }
    Sablier sablier;
    if (section == 0) {
        m_table->ClicColonneFixe();
    } else {
        // Table columns are shifted by one from the header sections: section 1 is table column 0.
        // The current sort key goes with the click.
        m_table->ClicColonne(section - 1, m_rbFrequence->isChecked());
    }
    m_modeleSpec->Actualise();
}

void TFenStatPart::ClicCle(bool parFrequence) {
    if (m_table == nullptr || m_calculEnCours) {
        return;
    }
    Sablier sablier;
    const int32_t avant = m_table->ModeTri();
    m_table->ClicCle(parFrequence);
    // The model is refreshed only when the sort mode changed, so clicking the key already in use
    // redraws nothing.
    if (m_table->ModeTri() != avant) {
        m_modeleSpec->Actualise();
    }
}

void TFenStatPart::ClicEnteteChrono(int colonne) {
    if (m_chrono == nullptr) {
        return;
    }
    // The new order is derived from the clicked column and the current one; a negative result
    // leaves the grid as it is.
    const int32_t ordre = OrdreChronoApresClic(colonne, m_ordreChrono);
    if (ordre < 0) {
        return;
    }
    Sablier sablier;
    m_chrono->Trie(ordre);
    // Stored after sorting, so the next header click is derived from the order now shown.
    m_ordreChrono = ordre;
    m_modeleChrono->Actualise();
}

void TFenStatPart::DeposeGroupe(const TgenDrag &drag) {
    // An empty group leaves the current rows in place.
    if (m_table == nullptr || m_calculEnCours || drag.codes.empty()) {
        return;
    }
    Sablier sablier;
    m_table->SetLignes(drag.codes);
    m_modeleSpec->Actualise();
}

void TFenStatPart::installeTable(std::shared_ptr<TableSpec> table) {
    // The model is detached first so it never points at the table released by the assignment
    // below.
    m_modeleSpec->SetTable(nullptr);
    m_table = std::move(table);
    m_modeleSpec->SetTable(m_table.get());
    // The fixed column is widened to its new header text plus padding, at least 150 pixels.
    const QString titre = m_modeleSpec->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    m_grilleSpec->setColumnWidth(
        0, std::max(150, m_grilleSpec->fontMetrics().horizontalAdvance(titre) + 14));
    montrePage(m_pageSpec);
}

} // namespace morvix::ui
