// The checkable list of the lemma categories shared by the dialogs that filter by category.
#pragma once

#include "lemmes/Lemmes.h"

#include <QString>

#include <vector>

class QListWidget;

namespace morvix::ui {

// A list of every category, none ticked, all in view, with its object and accessible names.
QListWidget *CreeListeCategories(const QString &nomAccessible);
// The categories ticked, in the list's order.
std::vector<Categorie> CategoriesCochees(const QListWidget &liste);
void CocheCategories(QListWidget &liste, const std::vector<Categorie> &categories);

} // namespace morvix::ui
