#include "cooccurrences/Cooccurrences.h"

#include "base/charg1.h"
#include "cooccurrences/PoleCooc.h"
#include "partitions/Partition.h"
#include "partitions/Specificite.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace morvix {

namespace {

// A position of the neighbourhood not yet counted: later walks may still reach it with a
// smaller distance.
struct EnAttente {
    int32_t position = 0, code = 0, distance = 0;
};

// The articles at which a neighbourhood stops.
std::vector<uint8_t> frontieres(const charg1 &base, const OptionsCooccurrences &options) {
    std::vector<uint8_t> arret(static_cast<size_t>(std::max(base.Nbart(), 0)), 0);
    if (options.phrase)
        for (char c : options.delimiteurs) {
            const int32_t code = base.LocFormDic(std::string_view(&c, 1), true);
            // Signs only: a one-letter form is a word, not a sentence end.
            if (code >= base.Nbform())
                arret[static_cast<size_t>(code)] = 1;
        }
    for (int32_t code : options.clesFrontiere)
        if (code >= 0 && code < base.Nbart())
            arret[static_cast<size_t>(code)] = 1;
    return arret;
}

// The counts of one form, together so that a visit reads one cache line. All zero at
// first: the table is taken zeroed from the system, so that a rare pole touches only the
// pages of the forms it meets.
struct Compte {
    int32_t f;     // positions of the neighbourhood
    int32_t n;     // occurrences whose neighbourhood holds it
    int32_t vue;   // 1 + the last occurrence counted in n
    int64_t somme; // of the smallest distances of its positions
};
static_assert(std::is_trivial_v<Compte>);

struct Liberation {
    void operator()(Compte *c) const { std::free(c); }
};

// Counts every neighbourhood position once, with its smallest distance to an occurrence
// whose neighbourhood holds it, and every form once per occurrence whose neighbourhood
// holds it. Occurrences come in text order, so the left end of their neighbourhoods never
// moves back: positions before it are final and counted, and the positions still waiting
// are the few that the neighbourhoods around the current occurrence may reach again.
class Comptage {
  public:
    Comptage(const charg1 &base, const PoleCooc &pole, const std::vector<uint8_t> &arret,
             int32_t fenetre)
        : m_tnum(base.TnumData()), m_nbform(base.Nbform()), m_pole(pole), m_arret(arret),
          m_fenetre(fenetre),
          m_comptes(static_cast<Compte *>(
              std::calloc(static_cast<size_t>(std::max(base.Nbform(), 1)), sizeof(Compte)))) {
        if (!m_comptes)
            throw std::bad_alloc();
    }

    void occurrence(int32_t i, const Portee &portee) {
        // Left: from the nearest form back.
        m_lus.clear();
        int32_t q = portee.debut - 1, k = 0, bord = portee.debut;
        for (; q >= 0 && k < m_fenetre; --q) {
            const int32_t c = m_tnum[static_cast<size_t>(q)];
            if (arrete(c))
                break;
            bord = q;
            if (c >= m_nbform)
                continue;
            ++k;
            lu(i, q, c, k);
        }
        while (m_tete < m_attente.size() && m_attente[m_tete].position < bord)
            compte();
        std::reverse(m_lus.begin(), m_lus.end());
        fusionne();
        // Right.
        m_lus.clear();
        k = 0;
        for (q = portee.fin + 1; q < static_cast<int32_t>(m_tnum.size()) && k < m_fenetre; ++q) {
            const int32_t c = m_tnum[static_cast<size_t>(q)];
            if (arrete(c))
                break;
            if (c >= m_nbform)
                continue;
            ++k;
            lu(i, q, c, k);
        }
        fusionne();
    }

    void termine() {
        while (m_tete < m_attente.size())
            compte();
    }

    const Compte &compte(int32_t code) const { return m_comptes.get()[code]; }
    // The forms met, in the order first counted.
    const std::vector<int32_t> &formes() const { return m_formes; }
    int64_t t = 0;

  private:
    bool arrete(int32_t c) const {
        return static_cast<size_t>(c) < m_arret.size() && m_arret[static_cast<size_t>(c)];
    }
    void lu(int32_t i, int32_t q, int32_t c, int32_t k) {
        if (m_pole.DuPole(q, c))
            return;
        Compte &compte = m_comptes.get()[c];
        if (compte.vue != i + 1) {
            compte.vue = i + 1;
            ++compte.n;
        }
        m_lus.push_back({q, c, k});
    }
    // Puts the ascending positions just read among those waiting (ascending too): a
    // position already waiting keeps its smaller distance.
    void fusionne() {
        size_t j = m_tete;
        for (const EnAttente &e : m_lus) {
            if (m_tete == m_attente.size() || e.position > m_attente.back().position) {
                m_attente.push_back(e);
                continue;
            }
            while (j < m_attente.size() && m_attente[j].position < e.position)
                ++j;
            if (j < m_attente.size() && m_attente[j].position == e.position)
                m_attente[j].distance = std::min(m_attente[j].distance, e.distance);
            else
                m_attente.insert(m_attente.begin() + static_cast<std::ptrdiff_t>(j), e);
        }
    }
    void compte() {
        const EnAttente &e = m_attente[m_tete++];
        ++t;
        Compte &c = m_comptes.get()[e.code];
        if (c.f++ == 0)
            m_formes.push_back(e.code);
        c.somme += e.distance;
        if (m_tete == m_attente.size()) {
            m_attente.clear();
            m_tete = 0;
        } else if (m_tete >= 1024) {
            m_attente.erase(m_attente.begin(),
                            m_attente.begin() + static_cast<std::ptrdiff_t>(m_tete));
            m_tete = 0;
        }
    }

    std::span<const int32_t> m_tnum;
    int32_t m_nbform;
    const PoleCooc &m_pole;
    const std::vector<uint8_t> &m_arret;
    int32_t m_fenetre;
    std::vector<EnAttente> m_lus;
    std::vector<EnAttente> m_attente; // from m_tete on, ascending positions
    size_t m_tete = 0;
    std::unique_ptr<Compte, Liberation> m_comptes; // by form code
    std::vector<int32_t> m_formes;
};

bool avant(const Cooccurrent &a, const Cooccurrent &b) {
    const bool negA = a.coeff < 0, negB = b.coeff < 0;
    if (negA != negB)
        return negB;
    if (a.coeff != b.coeff)
        return negA ? a.coeff < b.coeff : a.coeff > b.coeff;
    if (a.f != b.f)
        return a.f > b.f;
    return a.code < b.code;
}

} // namespace

ResultatCooccurrences CalculeCooccurrences(const charg1 &base, const Tgen &pole,
                                           const OptionsCooccurrences &options) {
    return CalculeCooccurrences(base, PoleCooc(base, pole), options);
}

ResultatCooccurrences CalculeCooccurrences(const charg1 &base, const PoleCooc &pole,
                                           const OptionsCooccurrences &options) {
    ResultatCooccurrences res;
    const std::vector<uint8_t> arret = frontieres(base, options);
    Comptage comptage(base, pole, arret, std::clamp(options.fenetre, 1, kFenetreMax));
    const std::vector<Portee> &portees = pole.Portees();
    const size_t pas = std::max<size_t>(portees.size() / 100, 1);
    for (size_t i = 0; i < portees.size(); ++i) {
        if (i % 256 == 0 && Annulee(options.annulation)) {
            res.annule = true;
            return res;
        }
        if (i % pas == pas - 1 && options.progression)
            options.progression(0);
        comptage.occurrence(static_cast<int32_t>(i), portees[i]);
    }
    comptage.termine();
    if (Annulee(options.annulation)) {
        res.annule = true;
        return res;
    }

    res.T = base.Nbocc();
    res.t = static_cast<int32_t>(comptage.t);
    res.nbOccurrencesPole = static_cast<int32_t>(portees.size());
    const double T = res.T, t = res.t;
    const double lnT = LnFact(T), lnTmt = LnFact(T - t), lnt = LnFact(t);
    for (int32_t c : comptage.formes()) {
        const Compte &compte = comptage.compte(c);
        const int32_t f = compte.f;
        if (f < options.cofrqMin)
            continue;
        Cooccurrent r;
        r.code = c;
        r.F = base.RetourneFrq(c);
        r.f = f;
        r.n = compte.n;
        r.distance = static_cast<double>(compte.somme) / f;
        const double F = r.F;
        r.coeff = ArrondiSpec(detail::ValSpecPre(T, t, F, f, options.seuil, lnT, LnFact(T - F),
                                                 lnTmt, LnFact(F), lnt));
        if (r.coeff > 0 || (r.coeff < 0 && options.negatifs) ||
            (r.coeff == 0 && options.nonSpecifiques))
            res.lignes.push_back(r);
    }
    std::sort(res.lignes.begin(), res.lignes.end(), avant);
    res.nbPremierBloc = static_cast<int32_t>(std::count_if(
        res.lignes.begin(), res.lignes.end(), [](const Cooccurrent &r) { return r.coeff >= 0; }));
    return res;
}

bool ClesDepuisNoms(const charg1 &base, std::string_view noms, std::vector<int32_t> &codes,
                    std::string &inconnue) {
    codes.clear();
    while (!noms.empty()) {
        const size_t virgule = noms.find(',');
        std::string_view nom = noms.substr(0, virgule);
        noms = virgule == std::string_view::npos ? std::string_view() : noms.substr(virgule + 1);
        while (!nom.empty() && nom.front() == ' ')
            nom.remove_prefix(1);
        while (!nom.empty() && nom.back() == ' ')
            nom.remove_suffix(1);
        if (nom.empty())
            continue;
        const int32_t code = Partition::CodeCle(base, nom);
        if (code < 0) {
            inconnue = std::string(nom);
            return false;
        }
        codes.push_back(code);
    }
    return true;
}

std::string TexteDistance(double distance) {
    // Not printf: the interface runs under the user's locale, whose decimal mark may differ.
    char texte[64];
    const auto fin =
        std::to_chars(texte, texte + sizeof texte, distance, std::chars_format::fixed, 2);
    return std::string(texte, fin.ptr);
}

std::vector<int32_t> OrdreCooccurrents(const charg1 &base, const ResultatCooccurrences &resultat,
                                       ColonneCooc colonne, bool descendant) {
    const std::vector<Cooccurrent> &l = resultat.lignes;
    auto cle = [&](const Cooccurrent &r) -> double {
        switch (colonne) {
        case ColonneCooc::Forme:
            return base.Lexg(r.code);
        case ColonneCooc::F:
            return r.F;
        case ColonneCooc::f:
            return r.f;
        case ColonneCooc::n:
            return r.n;
        case ColonneCooc::Distance:
            return r.distance;
        case ColonneCooc::Coeff:
            return r.coeff;
        }
        return 0;
    };
    std::vector<double> cles(l.size());
    for (size_t i = 0; i < l.size(); ++i)
        cles[i] = cle(l[i]);
    std::vector<int32_t> ordre(l.size());
    for (size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = static_cast<int32_t>(i);
    std::stable_sort(ordre.begin(), ordre.end(), [&](int32_t a, int32_t b) {
        const double x = cles[static_cast<size_t>(a)], y = cles[static_cast<size_t>(b)];
        return descendant ? x > y : x < y;
    });
    return ordre;
}

} // namespace morvix
