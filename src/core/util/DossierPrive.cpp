/*
 * Creates a private folder through mkdtemp in the constructor and removes it with its contents in
 * the destructor; a failed creation leaves the path empty, which tells the destructor to skip
 * removal.
 */
#include "util/DossierPrive.h"

#include "report/Temporaires.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace morvix {

DossierPrive::DossierPrive(const std::string &prefixe) {
    std::string modele = DossierTemporaire() + "/" + prefixe + "XXXXXX";
    // mkdtemp creates it 0700.
    if (::mkdtemp(modele.data()) == nullptr) {
        m_erreur =
            "le dossier d'échange " + modele + " ne peut être créé : " + std::strerror(errno);
        return;
    }
    m_chemin = modele + "/";
}

DossierPrive::~DossierPrive() {
    if (m_chemin.empty())
        return;
    std::error_code ec;
    // A failed removal is reported into ec and ignored, so the destructor does not throw.
    std::filesystem::remove_all(m_chemin, ec);
}

} // namespace morvix
