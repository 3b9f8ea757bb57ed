/*
 * Builds a checkable list with one item per category and stores each category's number under
 * Qt::UserRole. Reading and ticking both use that stored number, so they depend on neither the row
 * nor the translated text.
 */
#include "lemmes/ListeCategories.h"

#include "lemmes/NomsCategories.h"

#include <QListWidget>

#include <algorithm>

namespace morvix::ui {

QListWidget *CreeListeCategories(const QString &nomAccessible) {
    auto *liste = new QListWidget;
    liste->setObjectName(QStringLiteral("ListCategories"));
    liste->setAccessibleName(nomAccessible);
    // Covers the numbers 0 to kNbCategories-1, in the enum's order.
    for (int c = 0; c < kNbCategories; ++c) {
        auto *item = new QListWidgetItem(NomCategorieAffiche(static_cast<Categorie>(c)), liste);
        // Items can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, c);
    }
    // Every category in view without scrolling.
    liste->setMinimumHeight(liste->sizeHintForRow(0) * liste->count() + 2 * liste->frameWidth());
    return liste;
}

// Goes by list order and reads each category back from its stored number.
std::vector<Categorie> CategoriesCochees(const QListWidget &liste) {
    std::vector<Categorie> out;
    for (int i = 0; i < liste.count(); ++i) {
        const QListWidgetItem *item = liste.item(i);
        if (item->checkState() == Qt::Checked) {
            out.push_back(static_cast<Categorie>(item->data(Qt::UserRole).toInt()));
        }
    }
    return out;
}

void CocheCategories(QListWidget &liste, const std::vector<Categorie> &categories) {
    for (int i = 0; i < liste.count(); ++i) {
        QListWidgetItem *item = liste.item(i);
        const auto c = static_cast<Categorie>(item->data(Qt::UserRole).toInt());
        // Every item is set, so a category missing from the vector is unticked; duplicates in the
        // vector have no effect.
        item->setCheckState(std::find(categories.begin(), categories.end(), c) != categories.end()
                                ? Qt::Checked
                                : Qt::Unchecked);
    }
}

} // namespace morvix::ui
