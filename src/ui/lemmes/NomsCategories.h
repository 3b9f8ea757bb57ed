// The name of a lexical category in the interface's language (the French names are those of
// the core and of the command line).
#pragma once

#include "lemmes/Lemmes.h"

#include <QString>

namespace morvix::ui {

QString NomCategorieAffiche(Categorie c);

} // namespace morvix::ui
