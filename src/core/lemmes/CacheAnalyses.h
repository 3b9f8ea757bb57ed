// The analyses of forms kept between runs, one file per dictionary fingerprint in the user's
// cache folder, so that a form is given to Hunspell once per dictionary and not once per
// lemmatisation. A missing, damaged or foreign cache file is ignored; the cache is an aid
// and never a reason to fail.
#pragma once

#include "lemmes/LemmesDetail.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace morvix::lemmes {

// The user's cache folder for Morvix: $XDG_CACHE_HOME/morvix, else $HOME/.cache/morvix; ""
// when neither variable is set.
std::string DossierCacheUtilisateur();

class CacheAnalyses {
  public:
    // Reads the file of `empreinte` in `dossier` ("" for no cache).
    void Charge(const std::string &dossier, const std::string &empreinte);
    const Analyses *Trouve(std::string_view forme) const;
    void Ajoute(std::string forme, Analyses analyses);
    // Writes the file back when forms were added (under a temporary name, then renamed);
    // false when it cannot (the analyses simply are not kept).
    bool Enregistre();
    const std::string &Chemin() const { return m_chemin; }

  private:
    std::string m_chemin;
    std::unordered_map<std::string, Analyses> m_table;
    bool m_modifie = false;
};

} // namespace morvix::lemmes
