// Loads the documents module (the PDF and compound-file readers, InterfaceDocuments.h) with
// dlopen on first use. It is looked for beside the program (<libdir>/morvix/ reached from
// <bindir>, as installed and in a build's bin/), then where the build made it (the test
// programs); never through the environment. A missing or broken module only disables the
// PDF and .doc readers. Depends on util/Programme.
#pragma once

#include "import/InterfaceDocuments.h"

#include <string>
#include <vector>

namespace morvix {

class ModuleDocuments {
  public:
    // The module's functions, or null with `erreur` ("le module <fichier> ne peut être
    // chargé : <cause>") when it is missing or broken. Loaded once; thread-safe.
    static const MorvixDocuments *Charge(std::string &erreur);

    // The files tried, in order, by a program in `dossierProgramme`: the build's own copy
    // only for a program of that build, so that an installed program never loads a library
    // from a folder it does not own.
    static std::vector<std::string> Candidats(const std::string &dossierProgramme);

    // For tests: the module's file instead of the search (empty restores it); what was
    // loaded before is forgotten (but stays mapped).
    static void DefinitChemin(const std::string &chemin);
};

} // namespace morvix
