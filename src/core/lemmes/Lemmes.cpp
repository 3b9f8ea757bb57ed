/*
 * Builds the lemmatisation of a loaded base and answers queries on it. Lemmatise checks the base,
 * then ConstructionLemmes runs four steps in a fixed order. It fingerprints the dictionary files,
 * analyses each form (from the cache, otherwise with one DictionnaireMorpho per thread), and
 * numbers the lemmas while laying the readings out as flat tables. Finally DecisionLemmes chooses
 * a reading per occurrence and each form gets its principal reading. The accessors of
 * Lemmatisation read those flat tables, where an offsets vector one longer than its items delimits
 * each item's slice.
 */
#include "lemmes/Lemmes.h"

#include "base/charg1.h"
#include "lemmes/CacheAnalyses.h"
#include "lemmes/DecisionLemmes.h"
#include "lemmes/DictionnaireMorpho.h"
#include "util/Empreinte.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

namespace morvix {

namespace {

// Indexed by the numeric value of Categorie, so the order must follow the enum; Aucune has no
// entry.
constexpr const char *kNomsCategories[] = {
    "nom",          "nom propre", "verbe",       "auxiliaire",  "adjectif",
    "adverbe",      "pronom",     "déterminant", "préposition", "conjonction",
    "interjection", "nombre",     "inconnu",     "nom propre?",
};
static_assert(std::size(kNomsCategories) == kNbCategories);

constexpr const char *kDossierHunspell = "/usr/share/hunspell/";
constexpr const char *kDossierWordNet = "/usr/share/wordnet";

// Folds each two-byte UTF-8 "é" to a plain 'e' and copies every other byte, so "déterminant" and
// "préposition" compare equal to their unaccented spellings; other accented letters are kept as
// they are.
std::string sansAccents(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // compare clips the length at the end of the string, so a lone last byte cannot match the
        // two-byte sequence; ++i then skips the second byte of a match.
        if (s.compare(i, 2, "é") == 0) {
            out.push_back('e');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

} // namespace

// Values past the table, Aucune included, give the empty string instead of indexing out of range.
const char *NomCategorie(Categorie c) {
    const auto i = static_cast<size_t>(c);
    return i < std::size(kNomsCategories) ? kNomsCategories[i] : "";
}

// Linear search with both sides folded, so "determinant" and "déterminant" both find Determinant;
// an unknown name gives nullopt.
std::optional<Categorie> CategorieNommee(std::string_view nom) {
    const std::string cherche = sansAccents(nom);
    for (int i = 0; i < kNbCategories; ++i)
        if (sansAccents(kNomsCategories[i]) == cherche)
            return static_cast<Categorie>(i);
    return std::nullopt;
}

bool CategorieLexicale(Categorie c) {
    return c == Categorie::Nom || c == Categorie::Verbe || c == Categorie::Adjectif ||
           c == Categorie::Adverbe;
}

// Each graphy is stored followed by a NUL, and m_debutsLemmes[i+1] is where the next one starts,
// so the length drops that NUL. Example: lemmas "a" and "bc" give bytes a\0bc\0 and offsets
// {0,2,5}; Lemme(1) starts at 2 with length 5-2-1 = 2. There is no bounds check: id must be in
// 0..NbLemmes()-1.
std::string_view Lemmatisation::Lemme(int32_t id) const {
    const auto i = static_cast<size_t>(id);
    return {m_lemmes.data() + m_debutsLemmes[i],
            static_cast<size_t>(m_debutsLemmes[i + 1] - m_debutsLemmes[i] - 1)};
}

// Binary search over the ids sorted by the byte order of their graphies (the order table()
// builds), then an exact-match check on the id found.
int32_t Lemmatisation::LemmeDeGraphie(std::string_view graphie) const {
    auto it = std::lower_bound(m_triLemmes.begin(), m_triLemmes.end(), graphie,
                               [this](int32_t id, std::string_view g) { return Lemme(id) < g; });
    return it != m_triLemmes.end() && Lemme(*it) == graphie ? *it : -1;
}

// Readings of all forms are concatenated in m_lectures, form after form, and m_debutsLectures
// gives each form's slice. m_decomptes uses the same offsets, so Decomptes(f)[i] counts the
// occurrences decided for Lectures(f)[i].
std::span<const Lecture> Lemmatisation::Lectures(int32_t forme) const {
    const auto f = static_cast<size_t>(forme);
    return std::span<const Lecture>(m_lectures)
        .subspan(static_cast<size_t>(m_debutsLectures[f]),
                 static_cast<size_t>(m_debutsLectures[f + 1] - m_debutsLectures[f]));
}

std::span<const int32_t> Lemmatisation::Decomptes(int32_t forme) const {
    const auto f = static_cast<size_t>(forme);
    return std::span<const int32_t>(m_decomptes)
        .subspan(static_cast<size_t>(m_debutsLectures[f]),
                 static_cast<size_t>(m_debutsLectures[f + 1] - m_debutsLectures[f]));
}

// Valid only once decide() has filled m_principale; the stored index is relative to the form's
// first reading.
const Lecture &Lemmatisation::LecturePrincipale(int32_t forme) const {
    const auto f = static_cast<size_t>(forme);
    return m_lectures[static_cast<size_t>(m_debutsLectures[f] + m_principale[f])];
}

// Scans every form on each call, so the cost grows with NbFormes; results come in code order.
std::vector<int32_t> Lemmatisation::FormesDuLemme(int32_t lemme) const {
    std::vector<int32_t> out;
    for (int32_t f = 0; f < NbFormes(); ++f)
        if (LecturePrincipale(f).lemme == lemme)
            out.push_back(f);
    return out;
}

std::vector<int32_t> Lemmatisation::FormesDeCategorie(Categorie c) const {
    std::vector<int32_t> out;
    for (int32_t f = 0; f < NbFormes(); ++f)
        if (LecturePrincipale(f).categorie == c)
            out.push_back(f);
    return out;
}

namespace {

// An empty option falls back to the system's WordNet folder.
std::string dossierExceptions(const OptionsLemmes &options) {
    return options.exceptions.empty() ? kDossierWordNet : options.exceptions;
}

} // namespace

std::string EmpreinteDictionnaire(const OptionsLemmes &options, std::string &erreur) {
    const std::string dic = CheminDictionnaire(options);
    const std::string aff =
        dic.ends_with(".dic") ? dic.substr(0, dic.size() - 4) + ".aff" : dic + ".aff";
    std::string sommes = std::to_string(lemmes::kVersionRegles) +
                         (options.langue == Langue::Francais ? " fr" : " en");
    const char *paquet =
        options.langue == Langue::Francais ? "hunspell-fr-classical" : "hunspell-en-us";
    for (const std::string &f : {aff, dic}) {
        const std::string somme = Sha256Fichier(f, erreur);
        // An empty sum is taken as failure: `erreur` is rewritten in French around the reader's
        // message and names the package to install.
        if (somme.empty()) {
            erreur = "Le dictionnaire est illisible : " + erreur + ". Installez le paquet " +
                     paquet + " ou nommez une paire .dic/.aff existante.";
            return {};
        }
        sommes += ' ' + somme;
    }
    if (options.langue == Langue::Anglais) {
        std::string absent; // the lists that exist are enough; none at all is said when read
        // The lists are hashed in this fixed order; a missing one only changes the text hashed,
        // its error going to the discarded `absent`.
        for (const char *nom : {"verb.exc", "noun.exc", "adj.exc", "adv.exc"})
            sommes += ' ' + Sha256Fichier(dossierExceptions(options) + "/" + nom, absent);
    }
    // Only the first 16 characters of the final hash are kept.
    return Sha256Texte(sommes).substr(0, 16);
}

std::vector<int32_t> Lemmatisation::FormesTriees(bool parCategorie) const {
    // Starts from the identity order, so the stable sorts leave forms with equal keys in code
    // order; lemmas compare by graphy bytes.
    std::vector<int32_t> out(static_cast<size_t>(NbFormes()));
    for (size_t f = 0; f < out.size(); ++f)
        out[f] = static_cast<int32_t>(f);
    if (parCategorie)
        std::stable_sort(out.begin(), out.end(), [this](int32_t a, int32_t b) {
            return LecturePrincipale(a).categorie < LecturePrincipale(b).categorie;
        });
    else
        std::stable_sort(out.begin(), out.end(), [this](int32_t a, int32_t b) {
            return Lemme(LecturePrincipale(a).lemme) < Lemme(LecturePrincipale(b).lemme);
        });
    return out;
}

std::string CheminDictionnaire(const OptionsLemmes &options) {
    if (!options.dictionnaire.empty())
        return options.dictionnaire;
    return std::string(kDossierHunspell) +
           (options.langue == Langue::Francais ? "fr_FR.dic" : "en_US.dic");
}

// Fills a Lemmatisation: the forms' analyses (cache, then Hunspell on every core), the lemma
// table, then the decisions.
class ConstructionLemmes {
  public:
    // Holds the base and the options by reference: both must outlive the construction.
    ConstructionLemmes(const charg1 &base, const OptionsLemmes &options)
        : m_base(base), m_options(options) {}

    // The steps run in order and stop at the first failure, which has already set code and
    // message; the partly filled Lemmatisation is then dropped, so the result carries no table.
    ResultatLemmes run() {
        ResultatLemmes r;
        r.lemmes = std::make_unique<Lemmatisation>();
        m_out = r.lemmes.get();
        // Only French gets categories from the dictionary.
        m_out->m_avecCategories = m_options.langue == Langue::Francais;
        m_out->m_dictionnaire = CheminDictionnaire(m_options);
        if (!empreinte(r) || !analyses(r) || !table() || !decide(r)) {
            r.lemmes.reset();
            return r;
        }
        return r;
    }

  private:
    // Records the failure and returns false, so a step can end with return echec(...).
    bool echec(ResultatLemmes &r, CodeLemmes code, std::string message) {
        r.code = code;
        r.message = std::move(message);
        return false;
    }

    // The fingerprint comes first because it keys the analysis cache. For English the WordNet
    // exception lists are also loaded here, and every thread's dictionary later receives them.
    bool empreinte(ResultatLemmes &r) {
        std::string erreur;
        m_out->m_empreinte = EmpreinteDictionnaire(m_options, erreur);
        if (m_out->m_empreinte.empty())
            return echec(r, CodeLemmes::DictionnaireAbsent, erreur);
        if (m_options.langue == Langue::Anglais &&
            !lemmes::LitExceptions(dossierExceptions(m_options), m_exceptions, erreur))
            return echec(r, CodeLemmes::DictionnaireAbsent, erreur);
        return true;
    }

    bool analyses(ResultatLemmes &r) {
        const int32_t nbform = m_base.Nbform();
        m_analyses.assign(static_cast<size_t>(nbform), {});
        // "-" passes an empty folder to Charge, and "" passes the user's cache folder.
        std::string dossier = m_options.cache == "-"    ? std::string()
                              : m_options.cache.empty() ? lemmes::DossierCacheUtilisateur()
                                                        : m_options.cache;
        m_cache.Charge(dossier, m_out->m_empreinte);
        std::vector<int32_t> aFaire;
        // Forms the cache knows are copied; the others are queued in code order.
        for (int32_t f = 0; f < nbform; ++f) {
            if (const lemmes::Analyses *a = m_cache.Trouve(m_base.RetourneGraphie(f, true)))
                m_analyses[static_cast<size_t>(f)] = *a;
            else
                aFaire.push_back(f);
        }
        if (aFaire.empty())
            return true;
        // The thread count is capped at one per 2000 queued forms plus one, then kept within 1..8.
        // Example: 5000 queued forms give at most 5000/2000+1 = 3 threads, whatever the option
        // says.
        size_t fils =
            m_options.threads > 0 ? static_cast<size_t>(m_options.threads) : usefulThreads();
        fils = std::clamp<size_t>(std::min(fils, aFaire.size() / 2000 + 1), 1, 8);
        std::atomic<int64_t> fait{0};
        std::atomic<size_t> suivant{0};
        // One error slot per thread, so no two threads write the same string.
        std::vector<std::string> erreurs(fils);
        auto tache = [&](size_t k) {
            // Each thread opens its own dictionary. One that fails to open leaves its error and
            // does no work, and the other threads take the remaining blocks.
            lemmes::DictionnaireMorpho dico;
            if (!dico.Ouvre(m_options.langue, m_out->m_dictionnaire, &m_exceptions, erreurs[k]))
                return;
            // Forms are handed out in small blocks: their cost varies a lot.
            constexpr size_t kBloc = 64;
            while (!Annulee(m_options.annulation)) {
                // The atomic counter hands out disjoint blocks of aFaire, so each form's slot in
                // m_analyses is written by exactly one thread and needs no lock. Example: the
                // first three calls get 0, 64 and 128.
                const size_t debut = suivant.fetch_add(kBloc, std::memory_order_relaxed);
                if (debut >= aFaire.size())
                    break;
                const size_t fin = std::min(debut + kBloc, aFaire.size());
                for (size_t i = debut; i < fin; ++i) {
                    const int32_t f = aFaire[i];
                    m_analyses[static_cast<size_t>(f)] =
                        dico.Analyse(m_base.RetourneGraphie(f, true));
                }
                fait.fetch_add(static_cast<int64_t>(fin - debut), std::memory_order_relaxed);
            }
        };
        // The total is kept at least 1, and 100 progress steps are asked for only when a gauge is
        // given.
        runInParallel(fils, tache, &fait, std::max<int64_t>(static_cast<int64_t>(aFaire.size()), 1),
                      m_options.gauge ? 100 : 0, m_options.gauge);
        // Cancellation is checked before the threads' errors, and either failure returns before
        // the cache is touched, so a cut-short run never stores partial analyses.
        if (Annulee(m_options.annulation))
            return echec(r, CodeLemmes::Annule, "Lemmatisation annulée.");
        for (const std::string &e : erreurs)
            if (!e.empty())
                return echec(r, CodeLemmes::DictionnaireInvalide, e);
        // Only the newly analysed forms are added before the cache is written out.
        for (int32_t f : aFaire)
            m_cache.Ajoute(m_base.RetourneGraphie(f, true), m_analyses[static_cast<size_t>(f)]);
        m_cache.Enregistre();
        return true;
    }

    // A capitalised form the dictionary knows only as a common word, written inside sentences
    // more often than its lower-case form occurs, is also a name of the corpus ("Candide").
    void nomsDuCorpus() {
        // Kept in m_enPhrase because the decision step reads these counts too.
        m_enPhrase = lemmes::OccurrencesEnPhrase(m_base);
        for (int32_t f = 0; f < m_base.Nbform(); ++f) {
            const std::string_view g = m_base.RetourneGraphie(f, true);
            const int32_t n = m_enPhrase[static_cast<size_t>(f)];
            lemmes::Analyses &a = m_analyses[static_cast<size_t>(f)];
            // Needs at least two occurrences inside sentences and a capitalised graphy.
            if (n < 2 || !lemmes::Capitalisee(g))
                continue;
            // std::all_of is true on an empty list, so a capitalised form with no analysis at all
            // also passes this test.
            const bool communs = std::all_of(a.begin(), a.end(), [](const lemmes::AnalyseBrute &x) {
                return (x.categorie == Categorie::Nom || x.categorie == Categorie::Adjectif ||
                        x.categorie == Categorie::Verbe) &&
                       (x.traits & lemmes::kGrammatical) == 0;
            });
            if (!communs)
                continue;
            // The capitalised form is skipped when its lower-case form exists and is at least as
            // frequent as n. Example: "Candide" 5 times inside sentences with "candide" 2 times
            // gets the reading; with "candide" 5 times it does not.
            const int32_t minuscule = m_base.LocFormDic(lemmes::Minuscules(g), true);
            if (minuscule >= 0 && minuscule < m_base.Nbform() && m_base.RetourneFrq(minuscule) >= n)
                continue;
            // The new reading's lemma is the graphy itself, so table() gives it an id like any
            // other.
            a.push_back({std::string(g), Categorie::NomPropre, lemmes::kPropreDuCorpus});
        }
    }

    // Lemma ids in order of first appearance over the forms in code order.
    bool table() {
        // Runs before the numbering so that the readings it appends get lemma ids.
        nomsDuCorpus();
        Lemmatisation &o = *m_out;
        std::unordered_map<std::string, int32_t> ids;
        std::vector<std::string> graphies;
        o.m_lectures.clear();
        o.m_debutsLectures.assign(1, 0);
        // Forms are walked in code order, so lemma ids follow first appearance, and
        // m_debutsLectures gains one offset per form after its initial 0.
        for (lemmes::Analyses &analyses : m_analyses) {
            for (lemmes::AnalyseBrute &a : analyses) {
                auto it = ids.find(a.lemme);
                int32_t id;
                if (it == ids.end()) {
                    id = static_cast<int32_t>(graphies.size());
                    graphies.push_back(a.lemme);
                    ids.emplace(a.lemme, id);
                } else {
                    id = it->second;
                }
                o.m_lectures.push_back({id, a.categorie, a.traits});
            }
            o.m_debutsLectures.push_back(static_cast<int32_t>(o.m_lectures.size()));
        }
        o.m_lemmes.clear();
        o.m_debutsLemmes.assign(1, 0);
        // Flattens the graphies in id order, each ended by a NUL, with m_debutsLemmes growing in
        // step.
        for (const std::string &g : graphies) {
            o.m_lemmes.insert(o.m_lemmes.end(), g.begin(), g.end());
            o.m_lemmes.push_back('\0');
            o.m_debutsLemmes.push_back(static_cast<int32_t>(o.m_lemmes.size()));
        }
        o.m_triLemmes.resize(graphies.size());
        for (size_t i = 0; i < graphies.size(); ++i)
            o.m_triLemmes[i] = static_cast<int32_t>(i);
        // Sorted by byte comparison of the graphies, the order LemmeDeGraphie's binary search
        // relies on.
        std::sort(o.m_triLemmes.begin(), o.m_triLemmes.end(),
                  [&](int32_t a, int32_t b) { return o.Lemme(a) < o.Lemme(b); });
        // Swapping with an empty vector releases the raw analyses' memory, which clear would keep.
        std::vector<lemmes::Analyses>().swap(m_analyses);
        return true;
    }

    bool decide(ResultatLemmes &r) {
        Lemmatisation &o = *m_out;
        // Views into o.m_lemmes, valid only while that buffer is left unchanged.
        std::vector<std::string_view> lemmes(static_cast<size_t>(o.NbLemmes()));
        for (int32_t i = 0; i < o.NbLemmes(); ++i)
            lemmes[static_cast<size_t>(i)] = o.Lemme(i);
        lemmes::TableLectures t{o.m_lectures, o.m_debutsLectures, lemmes, m_enPhrase};
        lemmes::DecisionLemmes decision(m_base, t);
        // DecisionLemmes fills the per-occurrence lemma ids and categories and the per-reading
        // counts; it returns false only on cancellation.
        if (!decision.Decide(o.m_lemmeOcc, o.m_categorieOcc, o.m_decomptes, m_options.annulation))
            return echec(r, CodeLemmes::Annule, "Lemmatisation annulée.");
        o.m_principale.assign(static_cast<size_t>(o.NbFormes()), 0);
        // The principal reading starts from the first index of the form's prior order and moves
        // only on a strictly larger count, so ties keep the earlier reading of that order.
        // Example: counts {3,5,5} with prior order {2,1,0} give 2. Forms with at most one reading
        // get 0.
        for (int32_t f = 0; f < o.NbFormes(); ++f) {
            const auto d = o.Decomptes(f);
            int32_t meilleur = 0;
            if (d.size() > 1) {
                // Without occurrence (or on ties) the prior's first reading.
                const auto &ordre = decision.OrdrePrior(f);
                meilleur = ordre.front();
                for (uint8_t i : ordre)
                    if (d[i] > d[static_cast<size_t>(meilleur)])
                        meilleur = i;
            }
            o.m_principale[static_cast<size_t>(f)] = meilleur;
        }
        // The single progress call made after the decisions.
        if (m_options.gauge)
            m_options.gauge(1);
        return true;
    }

    const charg1 &m_base;
    const OptionsLemmes &m_options;
    Lemmatisation *m_out = nullptr;
    // Loaded only for English; every thread's dictionary receives a pointer to it.
    lemmes::Exceptions m_exceptions;
    lemmes::CacheAnalyses m_cache;
    // Raw readings indexed by form code, emptied once table() has numbered them.
    std::vector<lemmes::Analyses> m_analyses;
    // Counts inside sentences per form, filled by nomsDuCorpus and handed to the decisions.
    std::vector<int32_t> m_enPhrase;
};

// A base with neither items nor articles gives BaseVide and no table, without opening any
// dictionary.
ResultatLemmes Lemmatise(const charg1 &base, const OptionsLemmes &options) {
    if (base.Nbitem() <= 0 && base.Nbart() <= 0) {
        ResultatLemmes r;
        r.code = CodeLemmes::BaseVide;
        r.message = "Aucune base n'est chargée.";
        return r;
    }
    ConstructionLemmes c(base, options);
    return c.run();
}

} // namespace morvix
