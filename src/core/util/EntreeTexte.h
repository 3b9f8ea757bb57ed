// Opening an input text whatever it is: a regular file is read where it is; standard input
// ("-"), a pipe or a FIFO is read once, within a bound, into an unnamed scratch file, so that
// it can be read again (encoding detection, then conversion); a device, a socket or a folder
// named as a text is refused. A FIFO is opened without blocking, and refused when no program
// writes into it within a few seconds. Depends on TempFile.
#pragma once

#include "util/Annulation.h"

#include <cstdint>
#include <string>

namespace morvix {

// What a pipe may give by default (the copy is written to disk).
inline constexpr int64_t kLimiteEntreeDefaut = int64_t{2} << 30;
// How long a FIFO is waited for its writer, in milliseconds.
inline constexpr int kAttenteEcrivainMs = 5000;

// The bytes of `entree`, opened from `chemin` ("-" for standard input), until its end,
// written from offset 0 of `sortie`; at most `limite` bytes. False with `erreur` (French)
// when a read or a write fails, the bound is passed, or no writer came within `attenteMs` (a
// FIFO named in a folder; a pipe has its writer). The descriptor is made non-blocking.
bool CopieBornee(int entree, int sortie, int64_t limite, const std::string &chemin,
                 std::string &erreur, const Annulation *annulation = nullptr,
                 int attenteMs = kAttenteEcrivainMs);

// The French parse of a size given as a number of bytes with an optional K, M or G suffix
// (powers of 1024); -1 when malformed.
int64_t TailleOctets(const std::string &texte);

class EntreeTexte {
  public:
    EntreeTexte() = default;
    ~EntreeTexte();
    EntreeTexte(const EntreeTexte &) = delete;
    EntreeTexte &operator=(const EntreeTexte &) = delete;

    // Opens `chemin` ("-" is standard input); a pipe is copied into a scratch file of
    // `dossierCopie` ("" for the current folder). False with Erreur() when it cannot.
    bool Ouvre(const std::string &chemin, const std::string &dossierCopie = "",
               int64_t limite = kLimiteEntreeDefaut, const Annulation *annulation = nullptr,
               int attenteMs = kAttenteEcrivainMs);
    // Read with pread from offset 0.
    int Fd() const { return m_fd; }
    bool Copie() const { return m_copie; }
    const std::string &Erreur() const { return m_erreur; }

  private:
    int m_fd = -1;
    bool m_copie = false;
    bool m_proprietaire = false;
    std::string m_erreur;
};

} // namespace morvix
