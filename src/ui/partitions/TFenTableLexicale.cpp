/*
 * Builds the dialog that chooses the rows of a lexical table: repeated segments, a checkable list
 * of the queue's groups, and lemmas with an optional category filter. The constructor sets up the
 * widgets from the queue and the flags it is given. The accessors read the choices back once the
 * dialog closes. Each accessor ignores a disabled widget, so an option that was not offered never
 * reads as chosen. The category list's enabled state follows the lemma box through a signal
 * connection made in the constructor.
 */
#include "partitions/TFenTableLexicale.h"

#include "Texte.h"
#include "Traduction.h"
#include "groups/TgenQueue.h"
#include "lemmes/ListeCategories.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace morvix::ui {

TFenTableLexicale::TFenTableLexicale(const TgenQueue &queue, bool segments, bool avecLemmes,
                                     const Lemmatisation *lemmes, QWidget *parent)
    : QDialog(parent), m_segments(new QCheckBox(Tr("Segments répétés"))),
      m_groupes(new QListWidget), m_lemmes(new QCheckBox(Tr("Lemmes au lieu des formes"))),
      m_categories(CreeListeCategories(Tr("Catégories des lemmes"))) {
    setObjectName(QStringLiteral("FenTableLexicale"));
    setWindowTitle(Tr("Tableau lexical"));
    m_segments->setObjectName(QStringLiteral("ChkSegments"));
    m_segments->setAccessibleName(Tr("Segments répétés"));
    m_segments->setEnabled(segments);
    // When segments are offered the box starts ticked; when they are not, it is both disabled and
    // unticked.
    m_segments->setChecked(segments);

    auto *etiquetteGroupes = new QLabel(Tr("Groupes :"));
    m_groupes->setObjectName(QStringLiteral("ListGroupes"));
    m_groupes->setAccessibleName(Tr("Groupes"));
    etiquetteGroupes->setBuddy(m_groupes);
    for (size_t i = 0; i < queue.size(); ++i) {
        auto *item = new QListWidgetItem(DeCp1252(queue[i].Nom), m_groupes);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Only the queue's current group starts ticked, found by comparing addresses, not values.
        item->setCheckState(&queue[i] == queue.CurrentTgen() ? Qt::Checked : Qt::Unchecked);
    }
    m_groupes->setEnabled(queue.size() > 0);

    m_lemmes->setObjectName(QStringLiteral("ChkLemmes"));
    m_lemmes->setAccessibleName(Tr("Lemmes au lieu des formes"));
    m_lemmes->setEnabled(avecLemmes);
    // Three cases: lemmas offered but not yet computed get a warning that they will be computed
    // first; lemmas offered and already computed get no tooltip; lemmas not offered get the
    // tooltip about the open base.
    m_lemmes->setToolTip(avecLemmes ? lemmes == nullptr
                                          ? Tr("Les lemmes de la base seront d'abord calculés")
                                          : QString()
                                    : Tr("Les lemmes sont ceux de la base ouverte"));
    auto *etiquetteCategories = new QLabel(Tr("Catégories (aucune cochée : toutes) :"));
    etiquetteCategories->setBuddy(m_categories);
    // Categories can be offered only with lemmas, and then only if the lemmas are not computed yet
    // or have categories.
    const bool categories = avecLemmes && (lemmes == nullptr || lemmes->AvecCategories());
    // The lemma box starts unticked and the list starts disabled. After that the lambda enables
    // the list only while the box is ticked and `categories` (fixed at construction) is true.
    m_categories->setEnabled(false);
    connect(m_lemmes, &QCheckBox::toggled, m_categories,
            [this, categories](bool coche) { m_categories->setEnabled(coche && categories); });

    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_segments);
    layout->addWidget(etiquetteGroupes);
    layout->addWidget(m_groupes, 1);
    layout->addWidget(m_lemmes);
    layout->addWidget(etiquetteCategories);
    layout->addWidget(m_categories, 1);
    layout->addWidget(boutons);
}

bool TFenTableLexicale::Segments() const {
    return m_segments->isEnabled() && m_segments->isChecked();
}

// Row i was added for queue[i], so row indexes are queue indexes; the result is empty when nothing
// is ticked.
std::vector<size_t> TFenTableLexicale::Groupes() const {
    std::vector<size_t> out;
    for (int i = 0; i < m_groupes->count(); ++i) {
        if (m_groupes->item(i)->checkState() == Qt::Checked) {
            out.push_back(static_cast<size_t>(i));
        }
    }
    return out;
}

bool TFenTableLexicale::Lemmes() const { return m_lemmes->isEnabled() && m_lemmes->isChecked(); }

std::vector<Categorie> TFenTableLexicale::Categories() const {
    // A disabled list gives an empty vector, which callers take to mean every category.
    return m_categories->isEnabled() ? CategoriesCochees(*m_categories) : std::vector<Categorie>{};
}

} // namespace morvix::ui
