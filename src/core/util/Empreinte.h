// SHA-256 of a file (nettle), for the report's record of the base a page was computed on.
#pragma once

#include <string>

namespace morvix {

// The hexadecimal SHA-256 of the file's bytes; "" with `erreur` (UTF-8, naming the file)
// when it cannot be read.
std::string Sha256Fichier(const std::string &chemin, std::string &erreur);

} // namespace morvix
