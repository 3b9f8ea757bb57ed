#include "lemmes/TFenLemmatisation.h"

#include "Traduction.h"
#include "lemmes/NomsCategories.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace morvix::ui {

TFenLemmatisation::TFenLemmatisation(QWidget *parent)
    : QDialog(parent), m_langue(new QComboBox), m_categories(new QListWidget), m_note(new QLabel) {
    setObjectName(QStringLiteral("FenLemmatisation"));
    setWindowTitle(Tr("Lemmatiser la base"));
    auto *etiquetteLangue = new QLabel(Tr("Langue du dictionnaire :"));
    m_langue->setObjectName(QStringLiteral("LstLangue"));
    m_langue->addItems({Tr("français"), Tr("anglais (sans catégories)")});
    m_langue->setAccessibleName(Tr("Langue du dictionnaire"));
    etiquetteLangue->setBuddy(m_langue);
    auto *etiquette = new QLabel(Tr("Catégories gardées comme formes :"));
    m_categories->setObjectName(QStringLiteral("ListCategories"));
    m_categories->setAccessibleName(Tr("Catégories gardées comme formes"));
    etiquette->setBuddy(m_categories);
    for (int c = 0; c < kNbCategories; ++c) {
        auto *item =
            new QListWidgetItem(NomCategorieAffiche(static_cast<Categorie>(c)), m_categories);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, c);
    }
    // Every category in view without scrolling.
    m_categories->setMinimumHeight(m_categories->sizeHintForRow(0) * m_categories->count() +
                                   2 * m_categories->frameWidth());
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
    LangueChange();
}

Langue TFenLemmatisation::LangueChoisie() const {
    return m_langue->currentIndex() == 1 ? Langue::Anglais : Langue::Francais;
}

std::vector<Categorie> TFenLemmatisation::Categories() const {
    std::vector<Categorie> out;
    if (LangueChoisie() == Langue::Anglais) {
        return out;
    }
    for (int i = 0; i < m_categories->count(); ++i) {
        const QListWidgetItem *item = m_categories->item(i);
        if (item->checkState() == Qt::Checked) {
            out.push_back(static_cast<Categorie>(item->data(Qt::UserRole).toInt()));
        }
    }
    return out;
}

void TFenLemmatisation::SetCategories(const std::vector<Categorie> &categories) {
    for (int i = 0; i < m_categories->count(); ++i) {
        QListWidgetItem *item = m_categories->item(i);
        const auto c = static_cast<Categorie>(item->data(Qt::UserRole).toInt());
        item->setCheckState(std::find(categories.begin(), categories.end(), c) != categories.end()
                                ? Qt::Checked
                                : Qt::Unchecked);
    }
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
