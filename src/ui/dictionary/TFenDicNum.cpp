/*
 * Builds the dictionary window: a colour swatch, a search field, the ModeleDico table and a status
 * line giving the row count. The swatch and the model share the colour that drags carry. Clicking
 * a header changes the order and keeps the selected form selected at its new row; clicking the
 * lemma or category header without lemmas only emits LemmesDemandes. The search is a prefix match
 * scanned from the row after the last hit. Typing restarts it after a 1.5 s pause, Return or Enter
 * restart it at once, and F3 goes on to the next match.
 */
#include "dictionary/TFenDicNum.h"

#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "dictionary/ModeleDico.h"
#include "mainwindow/DragObjects.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

#include "ExportTableau.h"
#include "Pastille.h"

namespace morvix::ui {

TFenDicNum::TFenDicNum(const charg1 &base, QWidget *parent)
    : QWidget(parent), m_base(base), m_modele(new ModeleDico(base, this)), m_liste(new QTableView),
      m_rech(new QLineEdit), m_pastille(new Pastille), m_status(new QStatusBar),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("FenDicNum"));
    setWindowTitle(Tr("Dictionnaire"));
    setMinimumWidth(254);
    resize(254, 378);

    auto *label1 = new QLabel(Tr("Sélectionnez une couleur :"));
    m_pastille->setFixedSize(24, 16);
    m_pastille->setToolTip(Tr("Couleur d'affichage des éléments de la liste\naprès projection."));
    m_pastille->setAccessibleName(Tr("Couleur d'affichage des éléments de la liste"));
    connect(m_pastille, &Pastille::CouleurChangee, m_modele, &ModeleDico::SetCouleur);
    // The swatch and the model are set together, so drags carry the colour shown from the start.
    SetCouleurPastille(0xFF0000);
    auto *label2 = new QLabel(Tr("Recherche :"));
    m_rech->setObjectName(QStringLiteral("EdRech"));
    m_rech->setAccessibleName(Tr("Rechercher une forme"));
    // The filter catches Return, Enter and F3 in the search field before QLineEdit handles them.
    m_rech->installEventFilter(this);

    m_liste->setObjectName(QStringLiteral("ListeFormes"));
    m_liste->setAccessibleName(Tr("Dictionnaire"));
    m_liste->setModel(m_modele);
    // The table is named as the source of drags from the model.
    m_modele->SetSource(m_liste);
    PrepareListeGlissee(m_liste);
    m_liste->horizontalHeader()->setSectionsClickable(true);
    AjusteColonnes();
    m_liste->horizontalHeader()->setStretchLastSection(true);
    connect(m_liste->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFenDicNum::ListeFormesColumnClick);
    InstalleExportTableau(m_liste, QStringLiteral("dictionnaire.tsv"));

    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    // The count covers every row, so punctuation signs are included in the "formes" figure.
    m_status->showMessage(QString::number(m_modele->NbLignesDic()) + Tr(" formes"));

    m_timer->setObjectName(QStringLiteral("TimerRech"));
    m_timer->setInterval(1500);
    // Each edit restarts this single-shot timer, so the search runs 1500 ms after the last
    // keystroke rather than once per key.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { Recherche(); });
    connect(m_rech, &QLineEdit::textEdited, this, &TFenDicNum::EdRechChange);

    auto *grille = new QGridLayout;
    grille->addWidget(label1, 0, 0);
    grille->addWidget(m_pastille, 0, 1);
    grille->addWidget(label2, 1, 0);
    grille->addWidget(m_rech, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addLayout(grille);
    layout->addWidget(m_liste, 1);
    layout->addWidget(m_status);
}

void TFenDicNum::AjusteColonnes() {
    // At least the usual widths, and the whole caption of each header in any language.
    const QFontMetrics mesure = m_liste->horizontalHeader()->fontMetrics();
    // Twice the header margin plus 12 pixels leaves room around the caption and for any sort
    // indicator.
    const int marge = 2 * m_liste->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
    // These minimum widths follow the Colonne order: form, frequency, lemma, category.
    const int largeurs[ModeleDico::NbColonnes] = {175, 65, 110, 80};
    for (int c = 0; c < ModeleDico::NbColonnes; ++c) {
        // The form caption changes with the order, so this runs again after each sort and when the
        // lemmas arrive.
        const QString titre = m_modele->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        m_liste->setColumnWidth(c, std::max(largeurs[c], mesure.horizontalAdvance(titre) + marge));
    }
}

void TFenDicNum::AttribLemmes(const Lemmatisation *lemmes) {
    m_modele->SetLemmes(lemmes);
    AjusteColonnes();
}

uint32_t TFenDicNum::CouleurPastille() const { return m_modele->Couleur(); }

void TFenDicNum::SetCouleurPastille(uint32_t couleur) {
    m_pastille->SetCouleur(couleur);
    m_modele->SetCouleur(couleur);
}

std::vector<int32_t> TFenDicNum::LignesSelectionnees() const {
    std::vector<int32_t> lignes;
    // Sorting the rows makes front() the topmost selected row.
    for (const QModelIndex &i : m_liste->selectionModel()->selectedRows()) {
        lignes.push_back(i.row());
    }
    std::sort(lignes.begin(), lignes.end());
    return lignes;
}

void TFenDicNum::SelectionneLigne(int32_t ligne) {
    const QModelIndex index = m_modele->index(ligne, 0);
    // Only the target row stays selected, and it becomes the current row, centred in view.
    m_liste->clearSelection();
    m_liste->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_liste->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
}

void TFenDicNum::ListeFormesColumnClick(int colonne) {
    // A new order makes the last hit's row meaningless, so the next search starts from the top.
    m_posRech = -1;
    int32_t code = -1;
    const QModelIndex courant = m_liste->selectionModel()->currentIndex();
    if (m_liste->selectionModel()->hasSelection()) {
        const auto lignes = LignesSelectionnees();
        // The current row wins when it is selected; otherwise the topmost selected row is used.
        // Its code, not its row, is kept across the reset.
        const int32_t ligne =
            courant.isValid() && m_liste->selectionModel()->isRowSelected(courant.row())
                ? courant.row()
                : lignes.front();
        code = m_modele->Code(ligne);
    }
    ModeleDico::Tri tri;
    if (colonne == ModeleDico::ColForme) {
        // The form header toggles between alphabetical and lexicometric order; from a lemma or
        // category order TriAlphabetique is false, so the click gives alphabetical order.
        tri = m_modele->TriAlphabetique() ? ModeleDico::Tri::Lexicometrique
                                          : ModeleDico::Tri::Alphabetique;
    } else if (colonne == ModeleDico::ColLemme || colonne == ModeleDico::ColCategorie) {
        if (m_modele->Lemmes() == nullptr) {
            // The lemmas are requested and the order and selection stay as they are; a later click
            // sorts once AttribLemmes has supplied the lemmas.
            Q_EMIT LemmesDemandes();
            return;
        }
        tri = colonne == ModeleDico::ColLemme ? ModeleDico::Tri::Lemme : ModeleDico::Tri::Categorie;
    } else {
        // A click on the frequency header changes nothing.
        return;
    }
    m_liste->clearSelection();
    m_modele->SetTri(tri);
    AjusteColonnes();
    if (code >= 0) {
        // The kept form is selected again only when Ligne finds a row for it.
        const int32_t ligne = m_modele->Ligne(code);
        if (ligne >= 0) {
            SelectionneLigne(ligne);
        }
    }
}

void TFenDicNum::EdRechChange() {
    m_timer->stop();
    m_posRech = -1;
    m_timer->start();
}

bool TFenDicNum::Recherche() {
    // An empty field finds nothing and returns false, so pressing Return on it beeps.
    const std::string prefixe = VersCp1252(m_rech->text());
    if (prefixe.empty()) {
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int32_t trouve = -1;
    const int32_t n = m_modele->NbLignesDic();
    // The scan starts at m_posRech + 1, so -1 starts at row 0. After a hit at row 40, F3 scans
    // from row 41; if nothing follows, m_posRech stays at 40 and the result is false.
    for (int32_t ligne = m_posRech + 1; ligne < n; ++ligne) {
        const char *graphie = m_base.RetourneGraphie(m_modele->Code(ligne), true);
        // Only the first prefix.size() bytes are compared, so this is a byte-exact prefix match on
        // the Cp1252 spelling.
        if (graphie != nullptr && std::strncmp(graphie, prefixe.c_str(), prefixe.size()) == 0) {
            trouve = ligne;
            break;
        }
    }
    if (trouve >= 0) {
        m_posRech = trouve;
        SelectionneLigne(trouve);
    }
    // The wait cursor is restored whether or not a form was found.
    QGuiApplication::restoreOverrideCursor();
    return trouve >= 0;
}

void TFenDicNum::ShPastilleClick() { m_pastille->ChoisitCouleur(); }

bool TFenDicNum::eventFilter(QObject *objet, QEvent *event) {
    if (objet == m_rech && event->type() == QEvent::KeyPress) {
        auto *touche = static_cast<QKeyEvent *>(event);
        const int k = touche->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_F3) {
            m_timer->stop();
            // F3 keeps the last hit's position to continue after it; Return and Enter restart from
            // the top.
            if (k != Qt::Key_F3) {
                m_posRech = -1;
            }
            if (!Recherche()) {
                Bip();
            }
            // The key is consumed here, so QLineEdit never receives it.
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

} // namespace morvix::ui
