// SHA-256 of a file or of bytes (nettle): the report's record of the base a page was computed
// on, the origin of a lemmatised base, the fingerprint of a dictionary.
#pragma once

#include <string>
#include <string_view>

namespace morvix {

// The hexadecimal SHA-256 of the file's bytes; "" with `erreur` (UTF-8, naming the file)
// when it cannot be read.
std::string Sha256Fichier(const std::string &chemin, std::string &erreur);
// The hexadecimal SHA-256 of bytes.
std::string Sha256Texte(std::string_view octets);

} // namespace morvix
