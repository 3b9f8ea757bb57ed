/*
 * Writes a replacement for a target file into a uniquely named temporary file beside it, then
 * flushes, closes and renames it over the target so that the target is either left as it was or
 * replaced by the complete new content. Ouvre must come first; Ecrit appends through the stdio
 * stream and remembers short writes, and Valide or Abandonne ends the cycle. The destructor calls
 * Abandonne, so an unfinished temporary file is removed, and while the temporary file exists its
 * name stays registered for removal on a stop signal.
 */
#include "util/FichierRemplace.h"

#include "util/Provisoires.h"
#include "util/SafeFiles.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace morvix {

FichierRemplace::~FichierRemplace() { Abandonne(); }

bool FichierRemplace::Ouvre(const std::string &cible) {
    // Dropping any earlier unfinished temporary file and resetting the failure state lets one
    // object be reopened without an earlier target's failure carrying over.
    Abandonne();
    m_cible = cible;
    m_echec = false;
    m_erreur.clear();
    // A device or a FIFO (itself or behind a link) is not replaced by a file.
    struct stat st {};
    // stat follows links, so a link to a device is judged by what it points to; a missing target
    // makes stat fail and is accepted, since the rename will create it.
    if (::stat(cible.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_erreur = cible + " : " + causeOf(S_ISDIR(st.st_mode) ? EISDIR : kPasFichierOrdinaire);
        return false;
    }
    const int fd = CreeProvisoire(cible, m_temporaire);
    if (fd < 0) {
        m_erreur = cible + " : " + std::strerror(errno);
        m_temporaire.clear();
        return false;
    }
    // On success the stream owns fd; on failure the descriptor is still open, hence the explicit
    // close below.
    m_flux = ::fdopen(fd, "wb");
    if (m_flux == nullptr) {
        m_erreur = cible + " : " + std::strerror(errno);
        ::close(fd);
        std::remove(m_temporaire.c_str());
        OublieProvisoire(m_temporaire);
        m_temporaire.clear();
        return false;
    }
    return true;
}

void FichierRemplace::Ecrit(std::string_view octets) {
    if (m_flux == nullptr || octets.empty())
        return;
    // Output is buffered, so some failures only show at fflush, which Valide checks together with
    // ferror.
    if (std::fwrite(octets.data(), 1, octets.size(), m_flux) != octets.size())
        m_echec = true;
}

bool FichierRemplace::Valide() {
    if (m_flux == nullptr)
        return false;
    const bool ecrit = std::fflush(m_flux) == 0 && std::ferror(m_flux) == 0 && !m_echec;
    // errno is saved before fclose can overwrite it, so a write-phase failure reports its own
    // cause and a close failure reports fclose's.
    const int erreurEcriture = errno;
    const bool ferme = std::fclose(m_flux) == 0;
    m_flux = nullptr;
    if (!ecrit || !ferme) {
        m_erreur = m_cible + " : " + std::strerror(ecrit ? errno : erreurEcriture);
        Abandonne();
        return false;
    }
    if (std::rename(m_temporaire.c_str(), m_cible.c_str()) != 0) {
        m_erreur = m_cible + " : " + std::strerror(errno);
        Abandonne();
        return false;
    }
    // Unregistering the old temporary name keeps a stop signal from unlinking whatever later takes
    // that name; clearing it makes the destructor's Abandonne do nothing.
    OublieProvisoire(m_temporaire);
    m_temporaire.clear();
    return true;
}

void FichierRemplace::Abandonne() {
    if (m_flux != nullptr) {
        std::fclose(m_flux);
        m_flux = nullptr;
    }
    if (!m_temporaire.empty()) {
        std::remove(m_temporaire.c_str());
        OublieProvisoire(m_temporaire);
        m_temporaire.clear();
    }
}

} // namespace morvix
