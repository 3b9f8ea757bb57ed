/*
 * Builds the lemmatisation dialog: a dictionary-language combo box, the category list and an
 * explanatory note above OK and Cancel. LangueChange runs once at construction and again at each
 * change of language. It disables the category list for English and swaps the note's text.
 * Categories() reads the ticks only for French, so ticks left in the disabled list under English
 * are ignored.
 */
#include "lemmes/TFenLemmatisation.h"

#include "Traduction.h"
#include "lemmes/ListeCategories.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace morvix::ui {

TFenLemmatisation::TFenLemmatisation(QWidget *parent)
    : QDialog(parent), m_langue(new QComboBox),
      m_categories(CreeListeCategories(Tr("Catégories gardées comme formes"))), m_note(new QLabel) {
    setObjectName(QStringLiteral("FenLemmatisation"));
    setWindowTitle(Tr("Lemmatiser la base"));
    auto *etiquetteLangue = new QLabel(Tr("Langue du dictionnaire :"));
    m_langue->setObjectName(QStringLiteral("LstLangue"));
    // Index 1 must stay English, because LangueChoisie tests for that index.
    m_langue->addItems({Tr("français"), Tr("anglais (sans catégories)")});
    m_langue->setAccessibleName(Tr("Langue du dictionnaire"));
    etiquetteLangue->setBuddy(m_langue);
    auto *etiquette = new QLabel(Tr("Catégories gardées comme formes :"));
    etiquette->setBuddy(m_categories);
    m_note->setWordWrap(true);
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_langue, &QComboBox::currentIndexChanged, this, &TFenLemmatisation::LangueChange);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(etiquetteLangue);
    layout->addWidget(m_langue);
    layout->addWidget(etiquette);
    layout->addWidget(m_categories, 1);
    layout->addWidget(m_note);
    layout->addWidget(boutons);
    // The first call makes the list's state and the note match the initial selection, French.
    LangueChange();
}

Langue TFenLemmatisation::LangueChoisie() const {
    // Every index other than 1, including -1, means French.
    return m_langue->currentIndex() == 1 ? Langue::Anglais : Langue::Francais;
}

std::vector<Categorie> TFenLemmatisation::Categories() const {
    // English returns no categories, even if some items are still ticked in the disabled list.
    if (LangueChoisie() == Langue::Anglais) {
        return {};
    }
    return CategoriesCochees(*m_categories);
}

void TFenLemmatisation::SetCategories(const std::vector<Categorie> &categories) {
    // Ticks are applied even while the list is disabled, so they show again when the user switches
    // back to French.
    CocheCategories(*m_categories, categories);
}

void TFenLemmatisation::LangueChange() {
    const bool anglais = LangueChoisie() == Langue::Anglais;
    m_categories->setEnabled(!anglais);
    m_note->setText(anglais ? Tr("Le dictionnaire anglais ne donne pas de catégories : chaque "
                                 "forme a son lemme, toutes restent des formes.")
                            : Tr("Aucune catégorie cochée : toutes les formes restent des formes. "
                                 "Les occurrences des autres catégories deviennent des "
                                 "non-formes, comme la ponctuation."));
}

} // namespace morvix::ui
