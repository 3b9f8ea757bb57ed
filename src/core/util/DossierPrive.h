// A folder of one run's own, for the files a run exchanges with a sibling program: created
// 0700 with a unique name in the temporary folder (report/Temporaires.h), removed with everything
// in it when the object goes. No other run, window or user shares it, so no lock is needed inside
// it.
#pragma once

#include <string>

namespace morvix {

class DossierPrive {
  public:
    // `prefixe` starts the folder's name (six random characters follow).
    explicit DossierPrive(const std::string &prefixe = "morvix-afc-");
    ~DossierPrive();
    DossierPrive(const DossierPrive &) = delete;
    DossierPrive &operator=(const DossierPrive &) = delete;
    // Ends with '/'; "" when the folder could not be created (Erreur() says why).
    const std::string &Chemin() const { return m_chemin; }
    const std::string &Erreur() const { return m_erreur; }

  private:
    std::string m_chemin, m_erreur;
};

} // namespace morvix
