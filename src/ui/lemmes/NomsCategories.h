// The name of a lexical category in the interface's language (the French names are those of
// the core and of the command line).
#pragma once

#include "lemmes/Lemmes.h"

#include <QString>

#include <optional>

namespace morvix::ui {

QString NomCategorieAffiche(Categorie c);

// The category a user typed: its name in the interface's language (case ignored) or its
// French name as the command line takes it (case ignored).
std::optional<Categorie> CategorieSaisie(const QString &nom);

} // namespace morvix::ui
