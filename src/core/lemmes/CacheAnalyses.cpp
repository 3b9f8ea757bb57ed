#include "lemmes/CacheAnalyses.h"

#include "util/FichierRemplace.h"
#include "util/SafeFiles.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace morvix::lemmes {

namespace {

// File layout: the magic, the fingerprint (16 bytes), then per form: its length (1 byte),
// its bytes, its number of readings (1 byte), per reading the lemma's length and bytes, the
// category (1 byte) and the traits (2 bytes, little-endian). Graphies are at most 255 bytes.
constexpr char kMagie[8] = {'M', 'V', 'X', 'L', 'E', 'M', 'C', '1'};
// Past this many forms the cache starts again from the forms of the current base.
constexpr size_t kMaxFormes = 4'000'000;
constexpr int64_t kMaxOctets = int64_t{512} << 20;

class Lecteur {
  public:
    explicit Lecteur(std::string_view octets)
        : m_p(octets.data()), m_fin(octets.data() + octets.size()) {}
    bool octet(uint8_t &v) {
        if (m_p >= m_fin)
            return false;
        v = static_cast<uint8_t>(*m_p++);
        return true;
    }
    bool chaine(std::string &s) {
        uint8_t n = 0;
        if (!octet(n) || m_fin - m_p < n)
            return false;
        s.assign(m_p, n);
        m_p += n;
        return true;
    }
    bool fini() const { return m_p == m_fin; }

  private:
    const char *m_p;
    const char *m_fin;
};

void ecritChaine(std::string &out, std::string_view s) {
    out.push_back(static_cast<char>(s.size()));
    out.append(s);
}

} // namespace

std::string DossierCacheUtilisateur() {
    if (const char *x = std::getenv("XDG_CACHE_HOME"); x && *x == '/')
        return std::string(x) + "/morvix";
    if (const char *h = std::getenv("HOME"); h && *h == '/')
        return std::string(h) + "/.cache/morvix";
    return {};
}

void CacheAnalyses::Charge(const std::string &dossier, const std::string &empreinte) {
    m_table.clear();
    m_modifie = false;
    m_chemin.clear();
    if (dossier.empty())
        return;
    m_chemin = dossier + "/analyses-" + empreinte + ".bin";
    // A device or a FIFO under the name is ignored unread, and replaced when saving.
    std::string octets;
    if (!readRegularFile(m_chemin, kMaxOctets, octets))
        return;
    if (octets.size() < 24 || std::memcmp(octets.data(), kMagie, 8) != 0 ||
        octets.compare(8, 16, empreinte) != 0)
        return;
    Lecteur lecteur(std::string_view(octets).substr(24));
    std::unordered_map<std::string, Analyses> table;
    std::string forme;
    while (!lecteur.fini()) {
        uint8_t n = 0;
        if (!lecteur.chaine(forme) || !lecteur.octet(n) || n == 0)
            return; // damaged: ignored whole
        Analyses analyses(n);
        for (AnalyseBrute &a : analyses) {
            uint8_t categorie = 0, t0 = 0, t1 = 0;
            if (!lecteur.chaine(a.lemme) || a.lemme.empty() || !lecteur.octet(categorie) ||
                categorie >= kNbCategories || !lecteur.octet(t0) || !lecteur.octet(t1))
                return;
            a.categorie = static_cast<Categorie>(categorie);
            a.traits = static_cast<uint16_t>(t0 | t1 << 8);
        }
        table.emplace(forme, std::move(analyses));
    }
    m_table = std::move(table);
}

const Analyses *CacheAnalyses::Trouve(std::string_view forme) const {
    auto it = m_table.find(std::string(forme));
    return it == m_table.end() ? nullptr : &it->second;
}

void CacheAnalyses::Ajoute(std::string forme, Analyses analyses) {
    if (m_chemin.empty() || forme.size() > 255 || analyses.empty() || analyses.size() > 255)
        return;
    for (const AnalyseBrute &a : analyses)
        if (a.lemme.empty() || a.lemme.size() > 255)
            return;
    if (m_table.size() >= kMaxFormes) {
        m_table.clear();
    }
    m_table.emplace(std::move(forme), std::move(analyses));
    m_modifie = true;
}

bool CacheAnalyses::Enregistre() {
    if (!m_modifie || m_chemin.empty())
        return true;
    const std::string dossier = m_chemin.substr(0, m_chemin.rfind('/'));
    ::mkdir(dossier.substr(0, dossier.rfind('/')).c_str(), 0700);
    ::mkdir(dossier.c_str(), 0700);
    std::string out(kMagie, 8);
    out += m_chemin.substr(m_chemin.size() - 20, 16);
    for (const auto &[forme, analyses] : m_table) {
        ecritChaine(out, forme);
        out.push_back(static_cast<char>(analyses.size()));
        for (const AnalyseBrute &a : analyses) {
            ecritChaine(out, a.lemme);
            out.push_back(static_cast<char>(a.categorie));
            out.push_back(static_cast<char>(a.traits & 0xFF));
            out.push_back(static_cast<char>(a.traits >> 8));
        }
    }
    // What is in the way and is neither a file nor a folder (a FIFO, a link to a device) is
    // taken away: the name is the cache's own.
    struct stat st {};
    if (::lstat(m_chemin.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        ::unlink(m_chemin.c_str());
    FichierRemplace f;
    if (!f.Ouvre(m_chemin))
        return false;
    f.Ecrit(out);
    if (!f.Valide())
        return false;
    m_modifie = false;
    return true;
}

} // namespace morvix::lemmes
