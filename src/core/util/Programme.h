// The program's own folders: where the sibling programs sit (beside the executable) and
// where the fixed folders (images, locale, aide, rapport) are found, installed or in a build.
#pragma once

#include <string>

namespace morvix {

// Folder of the running executable, ending with '/'; the current folder ("./") when the
// system cannot tell. The sibling programs qz5afc and qz5cah are looked for here.
std::string DossierProgramme();

// Folder of the fixed folders, ending with '/': "<prefix>/share/morvix/" when the program
// runs installed as "<prefix>/bin/<program>", the program's folder otherwise (a build folder
// holds them beside the executables). Read-only: nothing is ever written there.
std::string DossierDonnees();

// The same choice for a given program folder (ending with '/').
std::string DossierDonnees(const std::string &dossierProgramme);

} // namespace morvix
