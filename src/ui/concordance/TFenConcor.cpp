/*
 * Runs the concordance window. A strip of controls sets the pole, the sort, the kind of document,
 * a grouping partition, the context width and the sequence delimiters, and each change calls
 * Reconstruit. Reconstruit builds a DocumentConcordance as a task on m_calcul and, when it
 * succeeds, hands it to the view through affiche. Poles come from the form field, from drops or
 * from other windows, and all of them go through MontrePole, which adds them to a back and forward
 * history. Each run captures the shown state at launch; a run that fails or is cancelled puts the
 * last shown state back with restaureEtatAffiche.
 */
#include "concordance/TFenConcor.h"

#include "ExecuteurTaches.h"
#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "concordance/VueConcordance.h"
#include "corpus/Corpus.h"
#include "groups/Tgen.h"
#include "groups/TgenDrag.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Evenements.h"
#include "partitions/Partition.h"
#include "segmentation/SegmPrinc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace morvix::ui {

namespace {

// A list that asks to be refilled each time it drops down.
class ComboRemplie : public QComboBox {
  public:
    // Called just before the list opens, so that it is refilled from the corpus each time it drops
    // down.
    std::function<void()> avantOuverture;

    void showPopup() override {
        if (avantOuverture) {
            avantOuverture();
        }
        QComboBox::showPopup();
    }
};

QToolButton *boutonIcone(const QString &nom, QStyle::StandardPixmap icone,
                         const QString &indication, QWidget *parent) {
    auto *b = new QToolButton;
    b->setObjectName(nom);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setAutoRaise(true);
    b->setToolTip(indication);
    b->setAccessibleName(indication);
    return b;
}

// The strip of controls above the view: it scrolls sideways rather than holding the window
// wider than a tile of the document area. Its height is that of the controls, plus the
// scroll bar's when they do not fit.
class BandeControles : public QScrollArea {
  public:
    explicit BandeControles(QWidget *contenu) {
        setObjectName(QStringLiteral("BandeControles"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setWidget(contenu);
    }
    // The width is the contents' own width; the height comes from hauteur at the current width.
    QSize sizeHint() const override { return {widget()->sizeHint().width(), hauteur(width())}; }
    QSize minimumSizeHint() const override { return {80, hauteur(width())}; }

  protected:
    void resizeEvent(QResizeEvent *event) override {
        QScrollArea::resizeEvent(event);
        // A change of width can make the scroll bar appear or disappear, which changes the height
        // needed. updateGeometry then makes the layout ask for the size hint again.
        if (hauteur(event->size().width()) != event->size().height()) {
            updateGeometry();
        }
    }

  private:
    int hauteur(int largeur) const {
        // The scroll bar shows only when the contents' minimum width is larger than the width
        // available.
        const bool barre = widget()->minimumSizeHint().width() > largeur;
        return widget()->sizeHint().height() +
               (barre ? horizontalScrollBar()->sizeHint().height() : 0);
    }
};

// Shows the wait cursor for as long as the object lives and restores it on every way out of the
// scope. Copying is disabled so that the cursor is restored exactly once.
struct CurseurAttente {
    CurseurAttente() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurAttente() { QGuiApplication::restoreOverrideCursor(); }
    CurseurAttente(const CurseurAttente &) = delete;
    CurseurAttente &operator=(const CurseurAttente &) = delete;
};

} // namespace

TFenConcor::TFenConcor(const charg1 &base, ExecuteurTaches &taches, Corpus &corpus,
                       std::function<Rapport *()> rapport, std::unique_ptr<Tgen> groupe,
                       QWidget *parent)
    : QWidget(parent), m_base(base), m_taches(taches), m_corpus(corpus),
      m_rapport(std::move(rapport)), m_calcul(taches, this, [this] { Reconstruit(); }),
      m_btnPrec(
          boutonIcone(QStringLiteral("BtnPrec"), QStyle::SP_ArrowBack, Tr("Précédent"), this)),
      m_btnSuiv(
          boutonIcone(QStringLiteral("BtnSuiv"), QStyle::SP_ArrowForward, Tr("Suivant"), this)),
      m_edForme(new QLineEdit), m_chkExpRep(new QCheckBox(Tr("Expression rationnelle"))),
      m_comboTri(new QComboBox), m_cbTypeDocu(new QComboBox), m_comboGrp(new ComboRemplie),
      m_spinLgCont(new QSpinBox), m_edDelims(new QLineEdit),
      m_btnRecycle(boutonIcone(QStringLiteral("BtnRecycle"), QStyle::SP_BrowserReload,
                               Tr("Rafraîchir"), this)),
      m_btnCooc(new QToolButton), m_vue(new VueConcordance), m_status(new QStatusBar) {
    setObjectName(QStringLiteral("FenConcor"));
    setWindowTitle(Tr("Concordances"));

    m_edForme->setObjectName(QStringLiteral("EdForme"));
    m_edForme->setToolTip(Tr("Entrez une forme"));
    // eventFilter catches Return and Enter in this field and runs EdFormeValide.
    m_edForme->installEventFilter(this);
    m_chkExpRep->setObjectName(QStringLiteral("ChkExpRep"));
    m_comboTri->setObjectName(QStringLiteral("ComboTri"));
    m_comboTri->setToolTip(Tr("Sens du tri des contextes"));
    m_comboTri->addItems({Tr("Aucun"), Tr("Avant"), Tr("Après")});
    m_cbTypeDocu->setObjectName(QStringLiteral("CbTypeDocu"));
    m_cbTypeDocu->addItems({Tr("Concordance"), Tr("Inventaire distributionnel")});
    m_comboGrp->setObjectName(QStringLiteral("ComboGrp"));
    m_comboGrp->setToolTip(
        Tr("Partie qui vous permettra de regrouper les contextes\navant de trier ceux-ci."));
    m_comboGrp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The cast matches the real type, because m_comboGrp was built as a ComboRemplie in the
    // initialiser list.
    static_cast<ComboRemplie *>(m_comboGrp)->avantOuverture = [this] { RemplitComboGrp(); };
    m_spinLgCont->setObjectName(QStringLiteral("SpinLgCont"));
    m_spinLgCont->setRange(kLargeurMin, kLargeurMax);
    m_spinLgCont->setSingleStep(5);
    m_spinLgCont->setValue(kLargeurDefaut);
    // Without keyboard tracking, valueChanged, and so a rebuild, fires only when an edit is
    // committed, not on every key typed.
    m_spinLgCont->setKeyboardTracking(false);
    m_spinLgCont->setToolTip(
        Tr("Longueur du contexte.\n------------------------------------\nVous permet de "
           "choisir combien de caractères\ndoivent apparaitre avant et après chaque pôle."));
    m_edDelims->setObjectName(QStringLiteral("EdDelims"));
    m_edDelims->setText(DeCp1252(kDelimiteursDefaut));
    // Wide enough for the default delimiters, plus 16 pixels.
    m_edDelims->setMinimumWidth(m_edDelims->fontMetrics().horizontalAdvance(m_edDelims->text()) +
                                16);
    m_btnCooc->setObjectName(QStringLiteral("BtnCooc"));
    m_btnCooc->setText(Tr("Cooccurrences"));
    m_btnCooc->setToolTip(Tr("Cooccurrences du pôle"));
    m_btnCooc->setAccessibleName(Tr("Cooccurrences du pôle"));
    m_btnCooc->setEnabled(false);
    m_vue->setContextMenuPolicy(Qt::CustomContextMenu);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);

    auto *controles = new QWidget;
    auto *grille = new QGridLayout(controles);
    grille->setContentsMargins(4, 4, 4, 2);
    grille->setHorizontalSpacing(6);
    auto *historique = new QHBoxLayout;
    historique->addWidget(m_btnPrec);
    historique->addWidget(m_btnSuiv);
    // The history buttons span two rows in column 0, and each label and field pair takes two
    // columns.
    grille->addLayout(historique, 0, 0, 2, 1);
    auto etiquette = [&](const QString &texte, QWidget *champ, int ligne, int colonne) {
        auto *l = new QLabel(texte);
        l->setBuddy(champ);
        grille->addWidget(l, ligne, colonne);
        grille->addWidget(champ, ligne, colonne + 1);
    };
    etiquette(Tr("Forme :"), m_edForme, 0, 1);
    grille->addWidget(m_chkExpRep, 1, 2);
    etiquette(Tr("Tri :"), m_comboTri, 0, 3);
    etiquette(Tr("Type de documentation :"), m_cbTypeDocu, 1, 3);
    etiquette(Tr("Regroupement :"), m_comboGrp, 0, 5);
    etiquette(Tr("Largeur :"), m_spinLgCont, 1, 5);
    etiquette(Tr("Délimiteurs de\nséquence :"), m_edDelims, 0, 7);
    grille->addWidget(m_btnRecycle, 1, 8);
    grille->addWidget(m_btnCooc, 0, 8);
    // Column 9 absorbs the spare width, so the controls stay packed on the left.
    grille->setColumnStretch(9, 1);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(new BandeControles(controles));
    colonne->addWidget(m_vue, 1);
    colonne->addWidget(m_status);

    // Index 0 is "<Aucun>", so the window starts with no grouping.
    RemplitComboGrp();
    m_comboGrp->setCurrentIndex(0);
    majBoutons();
    // m_etatAffiche is what a cancelled run restores. Capturing it here means the first cancel
    // returns to this empty window.
    m_etatAffiche = etatCourant();

    connect(m_btnPrec, &QToolButton::clicked, this, &TFenConcor::BtnPrecClick);
    connect(m_btnSuiv, &QToolButton::clicked, this, &TFenConcor::BtnSuivClick);
    connect(m_btnRecycle, &QToolButton::clicked, this, &TFenConcor::Reconstruit);
    connect(m_comboTri, &QComboBox::currentIndexChanged, this, &TFenConcor::Reconstruit);
    connect(m_cbTypeDocu, &QComboBox::currentIndexChanged, this, &TFenConcor::Reconstruit);
    // activated fires only on a user's choice. RemplitComboGrp's own setCurrentIndex therefore
    // neither changes m_partition nor starts a rebuild.
    connect(m_comboGrp, &QComboBox::activated, this, &TFenConcor::choisitRegroupement);
    connect(m_spinLgCont, &QSpinBox::valueChanged, this, &TFenConcor::Reconstruit);
    connect(m_btnCooc, &QToolButton::clicked, this, &TFenConcor::BtnCoocClick);
    connect(m_vue, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        QMenu menu(this);
        QAction *cooc =
            menu.addAction(Tr("Cooccurrences du pôle"), this, &TFenConcor::BtnCoocClick);
        // The menu entry follows the button's state.
        cooc->setEnabled(m_btnCooc->isEnabled());
        QAction *tableau = menu.addAction(Tr("Exporter en tableau (TSV, CSV)..."), this,
                                          &TFenConcor::ExporteTableauConcordance);
        // Export needs a built document.
        tableau->setEnabled(m_document != nullptr);
        menu.exec(m_vue->viewport()->mapToGlobal(point));
    });
    connect(m_vue, &VueConcordance::GroupeDepose, this, &TFenConcor::Depose);
    connect(m_vue, &VueConcordance::TexteDepose, this, &TFenConcor::DeposeTexte);
    connect(m_vue, &VueConcordance::GlissementDemande, this, [this](const QString &texte) {
        // ObjetGlisse gives null when the text is not a form of the base, and then no drag starts.
        TTgenDragObject *objet = ObjetGlisse(texte);
        if (objet == nullptr) {
            return;
        }
        auto *drag = new QDrag(m_vue);
        drag->setMimeData(objet);
        drag->exec(Qt::CopyAction);
    });

    // The optional group passed in becomes the first pole and the first history entry.
    if (groupe) {
        MontrePole(std::shared_ptr<const Tgen>(std::move(groupe)));
    }
}

TFenConcor::~TFenConcor() = default;

void TFenConcor::statut(const QString &texte) {
    m_status->showMessage(texte);
    // The repaint shows the message at once, before a long step in the same event.
    m_status->repaint();
}

int32_t TFenConcor::sensTri() const {
    switch (m_comboTri->currentIndex()) {
    case 1:
        return kTriAvant;
    case 2:
        return kTriApres;
    default:
        return kTriAucun;
    }
}

void TFenConcor::majBoutons() {
    m_btnCooc->setEnabled(m_pole != nullptr && m_ouvreCooccurrences != nullptr);
    // m_courant is -1 while the history is empty.
    m_btnPrec->setEnabled(m_courant > 0);
    m_btnSuiv->setEnabled(m_courant >= 0 &&
                          m_courant + 1 < static_cast<int32_t>(m_historique.size()));
}

void TFenConcor::MontrePole(std::shared_ptr<const Tgen> groupe) {
    if (!groupe) {
        return;
    }
    // The new entry goes right after the current one, and later entries are kept. From [A, B, C]
    // at B (index 1), showing D gives [A, B, D, C] with D current. Each entry saves the sort index
    // at that moment.
    m_historique.insert(m_historique.begin() + (m_courant + 1),
                        EntreeHistorique{groupe, m_comboTri->currentIndex()});
    ++m_courant;
    m_pole = std::move(groupe);
    majBoutons();
    Reconstruit();
}

void TFenConcor::SetOuvreCooccurrences(std::function<void(std::shared_ptr<const Tgen>)> ouvre) {
    m_ouvreCooccurrences = std::move(ouvre);
    majBoutons();
}

void TFenConcor::BtnCoocClick() {
    if (m_pole && m_ouvreCooccurrences) {
        m_ouvreCooccurrences(m_pole);
    }
}

void TFenConcor::MontreAvecForme(std::shared_ptr<const Tgen> groupe, int32_t code) {
    // The highlight is tied to this pole's pointer. affiche applies it only while that pole is the
    // one shown, so moving to another pole drops it.
    m_poleSurligne = groupe;
    m_graphieSurlignee = m_base.RetourneGraphie(code, true);
    MontrePole(std::move(groupe));
}

void TFenConcor::BtnPrecClick() {
    if (m_courant <= 0) {
        return;
    }
    --m_courant;
    const EntreeHistorique &e = m_historique[static_cast<size_t>(m_courant)];
    m_pole = e.groupe;
    {
        // Blocks the sort list's signal so that restoring the saved sort does not start a second
        // Reconstruit next to the one below.
        const QSignalBlocker bloque(m_comboTri);
        m_comboTri->setCurrentIndex(e.tri);
    }
    majBoutons();
    Reconstruit();
}

void TFenConcor::BtnSuivClick() {
    if (m_courant + 1 >= static_cast<int32_t>(m_historique.size())) {
        return;
    }
    ++m_courant;
    const EntreeHistorique &e = m_historique[static_cast<size_t>(m_courant)];
    m_pole = e.groupe;
    {
        const QSignalBlocker bloque(m_comboTri);
        m_comboTri->setCurrentIndex(e.tri);
    }
    majBoutons();
    Reconstruit();
}

void TFenConcor::EdFormeValide() {
    const std::string texte = VersCp1252(m_edForme->text());
    if (!m_chkExpRep->isChecked()) {
        // Without a pattern, the text is looked up as one form, and nothing happens when it gives
        // no pole.
        if (auto pole = PoleDepuisForme(m_base, texte)) {
            MontrePole(std::shared_ptr<const Tgen>(std::move(pole)));
        }
        return;
    }
    // A pattern may take a large part of the dictionary: its group is built on the runner.
    std::string erreur;
    std::vector<int32_t> codes = CodesDepuisExpression(m_base, texte, erreur);
    if (!erreur.empty()) {
        statut(Tr("Expression rationnelle invalide : ") + QString::fromStdString(erreur));
        return;
    }
    if (codes.empty()) {
        return;
    }
    const charg1 *base = &m_base;
    statut(Tr("Création des contextes"));
    // Lance returns false while another task runs. The result lambda shows the group, or restores
    // the shown state when the run was cancelled.
    const bool lancee = m_taches.Lance<std::shared_ptr<const Tgen>>(
        this,
        [base, codes = std::move(codes)](const Progression &) {
            return std::make_shared<const Tgen>(base, codes, nullptr);
        },
        [this](std::shared_ptr<const Tgen> groupe) {
            if (!m_taches.DerniereAnnulee()) {
                MontrePole(std::move(groupe));
            } else {
                restaureEtatAffiche();
            }
        });
    if (!lancee) {
        statut(Tr("Un calcul est en cours"));
    }
}

void TFenConcor::Depose(const TgenDrag &drag) {
    // The wait cursor stays up while the group is built from the dropped data.
    CurseurAttente attente;
    if (auto groupe = TgenDepuisDepot(m_base, drag, true)) {
        MontrePole(std::shared_ptr<const Tgen>(std::move(groupe)));
    }
}

void TFenConcor::DeposeTexte(const QString &texte) {
    if (auto pole = PoleDepuisForme(m_base, VersCp1252(texte.trimmed()))) {
        MontrePole(std::shared_ptr<const Tgen>(std::move(pole)));
    }
}

TTgenDragObject *TFenConcor::ObjetGlisse(const QString &texte) const {
    // A negative code means the text is not a form of the base.
    const int32_t code = m_base.LocFormDic(VersCp1252(texte.trimmed()), true);
    if (code < 0) {
        return nullptr;
    }
    auto *objet = new TTgenDragObject(m_vue, std::string(), 0, 1);
    // The drag object carries one code, filled with the form's code.
    objet->Codes[0] = code;
    return objet;
}

void TFenConcor::RemplitComboGrp() {
    // The remembered partition is checked before the list is cleared, so one that has left the
    // corpus is forgotten and not reselected.
    const Partition *choisie = partitionValide();
    m_partitionsListe.clear();
    m_comboGrp->clear();
    m_comboGrp->addItem(Tr("<Aucun>"));
    int courant = 0;
    for (int32_t i = 0; i < m_corpus.NbPartitions(); ++i) {
        const Partition *p = m_corpus.PartitionI(i).Part.get();
        // Only partitions of this base are listed. Combo index i (from 1) maps to
        // m_partitionsListe[i - 1].
        if (p == nullptr || &p->Base() != &m_base) {
            continue;
        }
        m_partitionsListe.push_back(p);
        m_comboGrp->addItem(DeCp1252(m_base.RetourneGraphie(p->Cle, false)));
        if (p == choisie) {
            // Index 0 is "<Aucun>", so after push_back the list's size equals this partition's
            // combo index.
            courant = static_cast<int>(m_partitionsListe.size());
        }
    }
    m_comboGrp->setCurrentIndex(courant);
}

// m_partition points into the corpus without owning it. If the corpus no longer holds it, the
// pointer is cleared and null is returned.
const Partition *TFenConcor::partitionValide() {
    if (m_partition == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < m_corpus.NbPartitions(); ++i) {
        if (m_corpus.PartitionI(i).Part.get() == m_partition) {
            return m_partition;
        }
    }
    m_partition = nullptr;
    return nullptr;
}

void TFenConcor::choisitRegroupement(int index) {
    // Index 0 ("<Aucun>"), or any index outside the list, means no grouping.
    m_partition = index >= 1 && static_cast<size_t>(index) <= m_partitionsListe.size()
                      ? m_partitionsListe[static_cast<size_t>(index - 1)]
                      : nullptr;
    Reconstruit();
}

TFenConcor::Parametres TFenConcor::parametresCourants() const {
    Parametres p;
    p.pole = m_pole.get();
    p.inventaire = m_cbTypeDocu->currentIndex() == Inventaire;
    // An inventory uses only the delimiters, and a concordance only the sort, width and partition;
    // the other fields keep their defaults.
    if (p.inventaire) {
        p.delimiteurs = VersCp1252(m_edDelims->text());
    } else {
        p.sens = sensTri();
        p.largeur = m_spinLgCont->value();
        p.partition = m_partition;
    }
    return p;
}

bool TFenConcor::lance(const Parametres &p,
                       std::function<void(std::shared_ptr<const DocumentConcordance>)> fin) {
    // The grouping is built here and captured by value, so the task does not read the partition
    // itself.
    RegroupementParties regroupement;
    if (p.partition != nullptr) {
        regroupement = RegroupementDe(*p.partition);
    }
    const charg1 *base = &m_base;
    // This copy of the shared_ptr keeps the pole alive for the whole task, even if the history
    // changes meanwhile.
    std::shared_ptr<const Tgen> pole = m_pole;
    const bool lancee = m_calcul.Lance<std::shared_ptr<const DocumentConcordance>>(
        [base, pole, p, regroupement](const Progression &progression) {
            DocumentConcordance doc;
            if (p.inventaire) {
                doc = ConstruitInventaire(*base, *pole, p.delimiteurs, progression.annulation);
            } else {
                OptionsConcordance options;
                options.sens = p.sens;
                options.largeur = p.largeur;
                options.regroupement = p.partition != nullptr ? &regroupement : nullptr;
                options.annulation = progression.annulation;
                doc = ConstruitConcordance(*base, *pole, options);
            }
            return std::make_shared<const DocumentConcordance>(std::move(doc));
        },
        [this, fin = std::move(fin)](std::shared_ptr<const DocumentConcordance> doc,
                                     CalculRelance::Issue issue) {
            // An up-to-date, uncancelled document goes to fin. Depasse means a newer run has taken
            // over, so nothing is touched. Any other outcome drops a pending report page and
            // brings back the last shown state.
            if (issue == CalculRelance::Issue::AJour && !doc->annule) {
                fin(doc);
            } else if (issue != CalculRelance::Issue::Depasse) {
                m_rapportEnAttente = false;
                restaureEtatAffiche();
            }
        });
    if (!lancee) {
        statut(Tr("Un calcul est en cours"));
    }
    return lancee;
}

void TFenConcor::Reconstruit() {
    if (!m_pole) {
        return;
    }
    // When m_calcul reports a run already going, RelanceSiEnCours handles it and no new run starts
    // here.
    if (m_calcul.RelanceSiEnCours()) {
        return;
    }
    // Forgets a partition that has left the corpus before the parameters are read.
    partitionValide();
    const Parametres p = parametresCourants();
    statut(p.inventaire          ? Tr("Recherche des segments")
           : p.sens != kTriAucun ? Tr("Tri des contextes")
                                 : Tr("Création des contextes"));
    // The state is captured at launch, so a later cancel returns to the state from which the shown
    // document was built.
    lance(p, [this, p, etat = etatCourant()](std::shared_ptr<const DocumentConcordance> doc) {
        m_etatAffiche = etat;
        affiche(p, doc);
    });
}

TFenConcor::Etat TFenConcor::etatCourant() const {
    Etat e;
    // The whole history is copied, so a restore also undoes poles added after this capture.
    e.historique = m_historique;
    e.courant = m_courant;
    e.pole = m_pole;
    e.forme = m_edForme->text();
    e.expressionRationnelle = m_chkExpRep->isChecked();
    e.tri = m_comboTri->currentIndex();
    e.type = m_cbTypeDocu->currentIndex();
    e.largeur = m_spinLgCont->value();
    e.partition = m_partition;
    e.delimiteurs = m_edDelims->text();
    return e;
}

void TFenConcor::restaureEtatAffiche() {
    const Etat &e = m_etatAffiche;
    m_historique = e.historique;
    m_courant = e.courant;
    m_pole = e.pole;
    m_edForme->setText(e.forme);
    m_chkExpRep->setChecked(e.expressionRationnelle);
    {
        // Blocking these signals keeps the restore from starting Reconstruit, which would run the
        // cancelled computation again.
        const QSignalBlocker b1(m_comboTri), b2(m_cbTypeDocu), b3(m_spinLgCont);
        m_comboTri->setCurrentIndex(e.tri);
        m_cbTypeDocu->setCurrentIndex(e.type);
        m_spinLgCont->setValue(e.largeur);
    }
    m_edDelims->setText(e.delimiteurs);
    m_partition = e.partition;
    {
        // Refills the grouping list under a blocker and selects the restored partition, if the
        // corpus still holds it.
        const QSignalBlocker bloque(m_comboGrp);
        RemplitComboGrp();
    }
    majBoutons();
    statut(Tr("Calcul annulé"));
}

void TFenConcor::affiche(const Parametres &p, std::shared_ptr<const DocumentConcordance> doc) {
    statut(p.inventaire ? Tr("Préparation de l'affichage") : Tr("Affichage des contextes"));
    m_document = doc;
    m_parametresDocument = p;
    m_vue->SetSurlignage(p.pole == m_poleSurligne.get() ? m_graphieSurlignee : std::string());
    m_vue->SetDocument(std::move(doc), p.pole->Couleur);
    statut(p.inventaire
               ? QString::number(m_document->nbOccurrences) + Tr(" segments")
               : Tr("Nombre de contextes : ") + QString::number(m_document->nbOccurrences));
    // std::exchange reads and clears the flag in one step, so the page is written once, for the
    // first document that follows the request.
    if (std::exchange(m_rapportEnAttente, false)) {
        ecritPage(p, *m_document);
    }
}

bool TFenConcor::event(QEvent *event) {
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

bool TFenConcor::eventFilter(QObject *objet, QEvent *event) {
    // Return or Enter in the form field is consumed here, so it reaches no other handler.
    if (objet == m_edForme && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EdFormeValide();
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

} // namespace morvix::ui
