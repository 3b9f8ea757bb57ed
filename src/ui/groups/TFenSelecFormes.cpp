/*
 * Builds the form-selection window: a pattern field, a list of request kinds and buttons above a
 * table whose model reads the shared code list m_codes. Every change to the list goes through
 * m_codes and is followed by m_modele->Actualise(), so the table shows it. Exact searches run at
 * once on the calling thread. The other text-matching kinds run on the job runner, and their codes
 * are added when the result comes back. The lemma and category kinds ask the lemma source and have
 * the lemmas computed first if there are none. One event filter on the drag button, the table and
 * its viewport starts group drags, takes drops and turns Delete into removal.
 */
#include "groups/TFenSelecFormes.h"

#include "ExecuteurTaches.h"
#include "ExportTableau.h"
#include "Interaction.h"
#include "Pastille.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "groups/ModeleSelecFormes.h"
#include "lemmes/Lemmes.h"
#include "lemmes/NomsCategories.h"
#include "mainwindow/DragObjects.h"
#include "mainwindow/Glyphes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morvix::ui {

namespace {

// Used as the window title and as the title of every message box this window shows.
QString titre() { return Tr("Groupes de formes"); }

// Accepts a dragged group, or plain text that lacks the program's own format. Program data that is
// not a group is therefore refused, while text without that format is taken.
bool accepte(const QMimeData *data) {
    return GroupeDeplace(data) != nullptr ||
           (!data->hasFormat(QString::fromLatin1(kFormatMorvix)) && data->hasText());
}

} // namespace

// m_codes is declared before m_modele in the class, so it is already built when the model receives
// it in the initialiser list.
TFenSelecFormes::TFenSelecFormes(const charg1 &base, ExecuteurTaches &taches, QWidget *parent,
                                 SourceLemmes lemmes)
    : QWidget(parent), m_base(base), m_taches(taches), m_lemmes(std::move(lemmes)),
      m_groupe(new QGroupBox), m_nomGrp(new QLineEdit), m_dragBtn(new QToolButton),
      m_motif(new QLineEdit), m_typeReq(new QComboBox), m_ajout(new QCheckBox(Tr("Ajouter"))),
      m_rech(new QPushButton(Tr("&Rechercher"))), m_suppr(new QPushButton(Tr("&Supprimer"))),
      m_enr(new QPushButton(Tr("&Enregistrer"))), m_load(new QPushButton(Tr("&Charger"))),
      m_pastille(new Pastille), m_liste(new QTableView),
      m_modele(new ModeleSelecFormes(base, m_codes, this)) {
    setObjectName(QStringLiteral("FenSelecFormes"));
    setWindowTitle(titre());

    m_nomGrp->setObjectName(QStringLiteral("EdNomGrp"));
    m_nomGrp->setAccessibleName(Tr("Nom du groupe"));
    m_dragBtn->setObjectName(QStringLiteral("DragBtn"));
    m_dragBtn->setIcon(IconeGlyphe(Glyphe::ConteneurPlein));
    m_dragBtn->setIconSize(QSize(24, 24));
    m_dragBtn->setAutoRaise(true);
    m_dragBtn->setToolTip(Tr("Ce bouton vous permet de\nglisser/déposer tout le groupe."));
    m_dragBtn->setAccessibleName(m_dragBtn->toolTip().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // Lets eventFilter see the button's mouse press and moves, which is how a group drag is
    // started.
    m_dragBtn->installEventFilter(this);
    m_motif->setObjectName(QStringLiteral("EdMotif"));
    m_motif->setAccessibleName(Tr("Le motif"));
    m_typeReq->setObjectName(QStringLiteral("LstTypeReq"));
    // The order of these items is meaningful. Indexes 0 to 4 are cast straight to TypeRequete in
    // BtnRechClick, and indexes 5 and 6 go to RequeteLemmes as the lemma and category kinds.
    m_typeReq->addItems(
        {Tr("est exactement ce que je recherche"), Tr("est le début de ce que je recherche"),
         Tr("est la fin de ce que je recherche"), Tr("est contenu dans ce que je recherche"),
         Tr("est une expression rationnelle"), Tr("est le lemme de ce que je recherche"),
         Tr("est la catégorie de ce que je recherche")});
    m_typeReq->setCurrentIndex(0);
    m_ajout->setObjectName(QStringLiteral("ChkAjout"));
    // When ticked, search results are added to the list; when unticked, each search replaces the
    // list.
    m_ajout->setChecked(true);
    m_rech->setObjectName(QStringLiteral("BtnRech"));
    m_rech->setToolTip(Tr("Rechercher le motif avec\nles options sélectionnées."));
    m_suppr->setObjectName(QStringLiteral("BtnSuppr"));
    m_suppr->setToolTip(Tr("Supprime le ou les éléments sélectionnés\nShift+Click : supprime "
                           "tous les éléments."));
    m_enr->setObjectName(QStringLiteral("BtnEnr"));
    m_enr->setToolTip(Tr("Permet de sauvegarder sur disque une liste\npour usage ultérieur"));
    m_load->setObjectName(QStringLiteral("BtnLoad"));
    m_load->setToolTip(Tr("Permet de charger une liste déjà créée"));
    m_pastille->setFixedSize(24, 16);
    m_pastille->setToolTip(Tr("Cliquez ici pour choisir\nla couleur du Tgen."));
    m_pastille->setAccessibleName(Tr("Couleur du groupe"));
    SetCouleurPastille(kSansCouleur);

    m_liste->setObjectName(QStringLiteral("ListResu"));
    m_liste->setAccessibleName(Tr("Formes et segments trouvés"));
    m_liste->setModel(m_modele);
    m_modele->SetSource(m_liste);
    // The model gets a callback rather than a copy, so it reads the name field as it stands
    // whenever it calls it.
    m_modele->SetNom([this] { return NomGroupe(); });
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setShowGrid(true);
    m_liste->setDragEnabled(true);
    // The view only starts drags itself. Drops are still accepted on the viewport, but the filter
    // installed next handles them, not the view.
    m_liste->setDragDropMode(QAbstractItemView::DragOnly);
    m_liste->viewport()->setAcceptDrops(true);
    m_liste->viewport()->installEventFilter(this);
    // A second filter on the table itself catches the Delete key.
    m_liste->installEventFilter(this);
    m_liste->verticalHeader()->hide();
    m_liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixes every row at the font's height plus 4 pixels.
    m_liste->verticalHeader()->setDefaultSectionSize(m_liste->fontMetrics().height() + 4);
    m_liste->setColumnWidth(ModeleSelecFormes::ColForme, 175);
    m_liste->setColumnWidth(ModeleSelecFormes::ColFrequence, 65);
    m_liste->horizontalHeader()->setStretchLastSection(true);
    InstalleExportTableau(m_liste, QStringLiteral("groupe.tsv"));

    auto *grille = new QGridLayout(m_groupe);
    grille->addWidget(new QLabel(Tr("Nom du groupe :")), 0, 0);
    grille->addWidget(m_nomGrp, 0, 1, 1, 2);
    grille->addWidget(m_dragBtn, 0, 3);
    grille->addWidget(new QLabel(Tr("Le motif :")), 1, 0);
    grille->addWidget(m_motif, 1, 1, 1, 2);
    grille->addWidget(m_pastille, 1, 3, Qt::AlignCenter);
    grille->addWidget(m_typeReq, 2, 0, 1, 3);
    grille->addWidget(m_ajout, 2, 3);
    auto *boutons = new QHBoxLayout;
    for (QPushButton *b : {m_rech, m_suppr, m_enr, m_load}) {
        boutons->addWidget(b);
    }
    grille->addLayout(boutons, 3, 0, 1, 4);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(4, 4, 4, 4);
    colonne->addWidget(m_groupe);
    colonne->addWidget(m_liste, 1);

    connect(m_rech, &QPushButton::clicked, this, &TFenSelecFormes::BtnRechClick);
    connect(m_motif, &QLineEdit::returnPressed, this, &TFenSelecFormes::BtnRechClick);
    // Choosing another kind reruns the search with the current pattern; an empty pattern makes
    // this a no-op.
    connect(m_typeReq, &QComboBox::currentIndexChanged, this, &TFenSelecFormes::BtnRechClick);
    // Shift is read when the click happens, so Shift+click empties the whole list.
    connect(m_suppr, &QPushButton::clicked, this, [this] {
        BtnSupprClick(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    connect(m_enr, &QPushButton::clicked, this, &TFenSelecFormes::BtnEnrClick);
    connect(m_load, &QPushButton::clicked, this, &TFenSelecFormes::BtnLoadClick);
}

uint32_t TFenSelecFormes::CouleurPastille() const { return m_pastille->Couleur(); }

void TFenSelecFormes::SetCouleurPastille(uint32_t couleur) { m_pastille->SetCouleur(couleur); }

// The name is trimmed and passed through VersCp1252; the model and the drag objects both get it
// from here.
std::string TFenSelecFormes::NomGroupe() const { return VersCp1252(m_nomGrp->text().trimmed()); }

// When remplace is set, the list is emptied before the new codes go in; in every case the table is
// refreshed afterwards.
void TFenSelecFormes::Ajoute(const std::vector<int32_t> &codes, bool remplace) {
    if (remplace) {
        m_codes.Vide();
    }
    m_codes.Ajoute(codes);
    m_modele->Actualise();
}

void TFenSelecFormes::BtnRechClick() {
    const QString p = m_motif->text().trimmed();
    // A blank or whitespace-only pattern runs no request and leaves the list as it is.
    if (p.isEmpty()) {
        return;
    }
    const bool remplace = !m_ajout->isChecked();
    // The lemma kinds leave before the group is named below, because RequeteLemmes names the group
    // itself without the trailing '+'.
    if (m_typeReq->currentIndex() >= 5) {
        RequeteLemmes(m_typeReq->currentIndex(), p, remplace);
        return;
    }
    // An empty name becomes the pattern plus '+'. For example, pattern "chat" gives the group
    // "chat+".
    if (m_nomGrp->text().trimmed().isEmpty()) {
        m_nomGrp->setText(p + QLatin1Char('+'));
    }
    // std::max guards against index -1, which an empty combo box reports; that index falls back to
    // kind 0.
    const auto type = static_cast<TypeRequete>(std::max(0, m_typeReq->currentIndex()));
    const std::string motif = VersCp1252(p);
    if (type == TypeRequete::Exacte) {
        // One look-up in the base's index, on this thread.
        Ajoute(RechercheFormes(m_base, type, motif).codes, remplace);
        return;
    }
    // The job captures the base by pointer and the pattern by value, so the worker does not touch
    // the widget.
    const charg1 *base = &m_base;
    // The busy cursor stays until the completion callback runs or the runner refuses the job.
    setCursor(Qt::BusyCursor);
    const bool lance = m_taches.Lance<ResultatRecherche>(
        this,
        [base, type, motif](const Progression &pr) {
            // The progression's cancellation flag and step callback go to the search, so the user
            // can stop a long scan.
            return RechercheFormes(*base, type, motif, pr.annulation, pr.StepIt);
        },
        [this, remplace](ResultatRecherche r) {
            unsetCursor();
            if (r.annule) {
                return;
            }
            if (!r.valide) {
                Message(this, QMessageBox::Warning, titre(),
                        Tr("Expression rationnelle incorrecte : ") +
                            QString::fromStdString(r.erreur),
                        QMessageBox::Ok);
                return;
            }
            Ajoute(r.codes, remplace);
        });
    // A false return means the runner did not start this job; the message tells the user a
    // computation is already running.
    if (!lance) {
        unsetCursor();
        Message(this, QMessageBox::Information, titre(), Tr("Un calcul est en cours"),
                QMessageBox::Ok);
    }
}

void TFenSelecFormes::RequeteLemmes(int type, const QString &motif, bool remplace) {
    // With no lemmas yet, the lemma source is asked to compute them and given a continuation. The
    // QPointer makes that continuation do nothing if the window was destroyed in the meantime. The
    // continuation checks again for lemmas before retrying, so a computation that produced none
    // does not loop. Without a calcule, the request is dropped silently.
    const Lemmatisation *lemmes = m_lemmes.actuelles ? m_lemmes.actuelles() : nullptr;
    if (lemmes == nullptr) {
        if (m_lemmes.calcule) {
            QPointer<TFenSelecFormes> moi(this);
            m_lemmes.calcule([moi, type, motif, remplace] {
                if (moi && moi->m_lemmes.actuelles && moi->m_lemmes.actuelles()) {
                    moi->RequeteLemmes(type, motif, remplace);
                }
            });
        }
        return;
    }
    // A group per lemma is named after it.
    if (m_nomGrp->text().trimmed().isEmpty()) {
        m_nomGrp->setText(motif);
    }
    // Kind 5 looks up the lemma of the typed form. A negative result means no such lemma, and the
    // empty vector then empties the list when remplace is set.
    if (type == 5) {
        const int32_t lemme = lemmes->LemmeDeGraphie(VersCp1252(motif));
        Ajoute(lemme >= 0 ? lemmes->FormesDuLemme(lemme) : std::vector<int32_t>(), remplace);
        return;
    }
    // Any other kind reads the pattern as a category name. An unknown name adds nothing, or
    // empties the list under remplace.
    const auto categorie = CategorieSaisie(motif);
    Ajoute(categorie ? lemmes->FormesDeCategorie(*categorie) : std::vector<int32_t>(), remplace);
}

void TFenSelecFormes::BtnSupprClick(bool tous) {
    // Shift+click empties everything. Otherwise the selected row indexes are collected and
    // removed.
    if (tous) {
        m_codes.Vide();
    } else {
        std::vector<int32_t> lignes;
        for (const QModelIndex &i : m_liste->selectionModel()->selectedRows()) {
            lignes.push_back(i.row());
        }
        // With nothing selected, the method returns before the refresh.
        if (lignes.empty()) {
            return;
        }
        m_codes.Retire(lignes);
    }
    m_modele->Actualise();
}

void TFenSelecFormes::BtnEnrClick() {
    QString chemin = Interactions().choisitFichierEnregistrement(this, Tr("Enregistrer une liste"),
                                                                 Tr("Listes (*.lst)"), QString());
    if (chemin.isEmpty()) {
        return;
    }
    // The suffix is added only when missing, with case ignored. For example, "groupe" becomes
    // "groupe.lst", while "groupe.LST" stays as it is.
    if (!chemin.endsWith(QStringLiteral(".lst"), Qt::CaseInsensitive)) {
        chemin += QStringLiteral(".lst");
    }
    std::string erreur;
    // On failure, EcritListe fills erreur, and that text is shown as it is.
    if (!EcritListe(CheminNatif(chemin), m_base, m_codes.Codes(), erreur)) {
        Message(this, QMessageBox::Warning, titre(), QString::fromStdString(erreur),
                QMessageBox::Ok);
    }
}

void TFenSelecFormes::BtnLoadClick() {
    const QString chemin = Interactions().choisitFichierOuverture(this, Tr("Ouverture d'une liste"),
                                                                  Tr("Listes (*.lst)"));
    if (chemin.isEmpty()) {
        return;
    }
    // The wait cursor covers only the read, and it is restored before any message appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const LectureListe l = LitListe(CheminNatif(chemin), m_base);
    QGuiApplication::restoreOverrideCursor();
    if (!l.ok) {
        Message(this, QMessageBox::Warning, titre(), QString::fromStdString(l.message),
                QMessageBox::Ok);
        return;
    }
    // A loaded list is always added to the current list, never used to replace it.
    Ajoute(l.codes, false);
}

TTgenDragObject *TFenSelecFormes::DragBoutonObjet() const {
    // Returns a new object. In eventFilter it goes straight to QDrag::setMimeData, which takes
    // ownership.
    auto *objet = new TTgenDragObject(m_dragBtn, NomGroupe(), CouleurPastille(), m_codes.Taille());
    objet->Codes = m_codes.Codes();
    return objet;
}

bool TFenSelecFormes::Depose(const QMimeData *data) {
    // A dropped group is checked first. Its codes are added to the list and its colour is copied
    // to the chip; the group name is left unchanged.
    if (const TTgenDragObject *drag = GroupeDeplace(data)) {
        m_codes.Ajoute(drag->Codes);
        SetCouleurPastille(drag->Couleur);
        m_modele->Actualise();
        return true;
    }
    if (!accepte(data)) {
        return false;
    }
    // Dropped text is trimmed and looked up as a form. An unknown form gives a negative code and
    // adds nothing, but the drop is still reported as accepted.
    const int32_t code = m_base.LocFormDic(VersCp1252(data->text().trimmed()), true);
    if (code >= 0) {
        Ajoute({code}, false);
    }
    return true;
}

bool TFenSelecFormes::eventFilter(QObject *objet, QEvent *event) {
    if (objet == m_dragBtn) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The press position is kept so the next moves can be measured against it.
            m_departDrag = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *souris = static_cast<QMouseEvent *>(event);
            // A drag starts only with the left button held, a non-empty list, and a movement whose
            // Manhattan length reaches startDragDistance. For example, a press at (10,10) and a
            // move to (13,12) give 3+2=5.
            if ((souris->buttons() & Qt::LeftButton) && m_codes.Taille() > 0 &&
                (souris->position().toPoint() - m_departDrag).manhattanLength() >=
                    QApplication::startDragDistance()) {
                auto *drag = new QDrag(m_dragBtn);
                drag->setMimeData(DragBoutonObjet());
                drag->setPixmap(m_dragBtn->icon().pixmap(24, 24));
                // exec returns when the drag ends. The button is then released by hand so it is
                // not left shown as pressed.
                drag->exec(Qt::CopyAction);
                m_dragBtn->setDown(false);
                return true;
            }
        }
    } else if (objet == m_liste->viewport()) {
        // The viewport's drag and drop events are handled here and return true, so the view's own
        // drop handling never runs.
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *e = static_cast<QDragMoveEvent *>(event);
            if (accepte(e->mimeData())) {
                e->acceptProposedAction();
            } else {
                e->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            if (Depose(e->mimeData())) {
                e->acceptProposedAction();
            } else {
                e->ignore();
            }
            return true;
        }
        default:
            break;
        }
    } else if (objet == m_liste && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        BtnSupprClick(false);
        return true;
    }
    // Every other event goes on to the normal handling.
    return QWidget::eventFilter(objet, event);
}

} // namespace morvix::ui
