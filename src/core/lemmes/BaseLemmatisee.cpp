/*
 * Writes a lemmatised copy of a base and records where it came from, so that later calls can tell
 * whether the copy is still current. Ecriture builds the new article list from the base and from
 * the lemma and category of each occurrence. It then writes the .num, .dic, .par and .origine
 * files, in that order, into temporary files, and commits all four together through commitFiles.
 * The .origine file records the SHA-256 of the source .num and the dictionary's path and
 * fingerprint. LitOrigine reads that record back, and the two Etat functions compare it with the
 * current files to answer Absente, Perimee or AJour.
 */
#include "lemmes/BaseLemmatisee.h"

#include "base/IndexOccurrences.h"
#include "base/charg1.h"
#include "segmentation/OrdreAlphabetique.h"
#include "util/BinaryIO.h"
#include "util/Empreinte.h"
#include "util/Encoding.h"
#include "util/SafeFiles.h"
#include "util/TempFile.h"
#include "util/TextReader.h"
#include "util/TextWriter.h"
#include "util/Trace.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <unordered_map>

namespace morvix {

namespace {

// First line of every .origine file; LitOrigine rejects a file that does not start with it.
constexpr const char *kEnteteOrigine = "morvix-lemmes 1";
// The .num codes of the items that are not articles (Part of the base format).
constexpr int32_t kFinLigneFichier = 4999742;
// A delimiter is written as this value minus its first byte; for example ',' (44) becomes 4999999
// - 44 = 4999955.
constexpr int32_t kBaseDelimFichier = 4999999;

// The .num file is written little-endian whatever the host's byte order.
inline int32_t petitBoutiste(int32_t v) {
    if constexpr (std::endian::native == std::endian::little)
        return v;
    else
        return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(v)));
}

// One article of the new base.
struct Article {
    // A view into the base's or the lemmatisation's storage, so both must outlive the Ecriture.
    std::string_view graphie;
    int32_t frequence = 0;
    // Alphabetical rank, written in the .dic beside the frequency; the article's code is its
    // position in m_articles instead.
    int32_t rang = 0;
};

class Ecriture {
  public:
    Ecriture(const charg1 &base, const Lemmatisation &lemmes, const OptionsBaseLemmatisee &options)
        : m_base(base), m_lemmes(lemmes), m_options(options), m_trace(options.tracePath) {}

    // The order of steps matters. articles fills the code tables that ecritNum reads. Cancellation
    // is checked before the writes and again after them, and commitFiles runs only once all four
    // files are complete.
    ResultatBaseLemmatisee run() {
        m_nom = m_base.NomBase() + ".lem";
        m_dossier = m_base.Dossier();
        m_r.cheminPar = m_dossier + m_nom + ".par";
        m_trace.append("\n\n*****Début Lemmatisation*****\n");
        m_trace.append("\nBase : %s", m_base.NomBase().c_str());
        m_trace.append("\nDictionnaire : %s", m_lemmes.Dictionnaire().c_str());
        const std::string categories = utf8ToCp1252(ListeCategories(m_options.categories));
        m_trace.append("\nCatégories : %s", categories.empty() ? "toutes" : categories.c_str());
        std::string erreur;
        // The sum is taken before anything is written, so the record describes the .num as it was
        // when the lemmas were applied.
        m_somme = SommeTexteNumerique(m_base, erreur);
        if (m_somme.empty())
            return echec(erreur);
        articles();
        if (annulee() || !ecritNum() || !ecritDic() || !ecritPar() || !ecritOrigine() || annulee())
            return m_r;
        if (!commitFiles(m_dossier, m_nom,
                         {{&m_fDic, m_dossier + m_nom + ".dic"},
                          {&m_fNum, m_dossier + m_nom + ".num"},
                          {&m_fPar, m_r.cheminPar},
                          {&m_fOrigine, CheminOrigine(m_r.cheminPar)}},
                         erreur, m_options.pointEngagement, m_options.durable))
            return echec("La base " + m_r.cheminPar + " ne peut être remplacée : " + erreur + ".");
        retireIndex(m_dossier + m_nom);
        m_trace.append("\n==  nbf= %d, nbocc= %d, nonformes= %d\n", m_r.nbform, m_r.nbocc,
                       m_r.nonFormes);
        m_trace.append("\n\n*****FIN DE LA LEMMATISATION*****\n");
        m_r.ok = true;
        return m_r;
    }

  private:
    ResultatBaseLemmatisee echec(std::string message) {
        m_r.ok = false;
        m_r.message = std::move(message);
        m_trace.append("\nLemmatisation interrompue\n");
        return m_r;
    }
    // Sets annule as well as the failure message, so a caller can tell a cancellation from an
    // error.
    bool annulee() {
        if (!Annulee(m_options.annulation))
            return false;
        m_r.annule = true;
        echec("Lemmatisation annulée.");
        return true;
    }
    // An empty category list keeps every category.
    bool garde(Categorie c) const { return CategorieGardee(m_options.categories, c); }

    // The new articles: lemmas kept as forms (lexicometric order), then the non-forms and the
    // punctuation signs, the key types and the key contents, ranks running on across groups.
    void articles() {
        const int32_t nbLemmes = m_lemmes.NbLemmes();
        std::vector<int32_t> frqForme(static_cast<size_t>(nbLemmes), 0);
        std::vector<int32_t> frqNonForme(static_cast<size_t>(nbLemmes), 0);
        const auto lemmesOcc = m_lemmes.LemmesOccurrences();
        const auto categoriesOcc = m_lemmes.CategoriesOccurrences();
        // Each occurrence that has a lemma (code >= 0) counts toward that lemma's form frequency
        // when its category is kept, and toward its non-form frequency otherwise. One lemma can
        // therefore appear in both groups.
        for (size_t p = 0; p < lemmesOcc.size(); ++p)
            if (lemmesOcc[p] >= 0)
                ++(garde(categoriesOcc[p]) ? frqForme
                                           : frqNonForme)[static_cast<size_t>(lemmesOcc[p])];
        // Only lemmas with a nonzero frequency enter each list.
        const std::vector<int32_t> formes = LemmesAlphabetiques(m_lemmes, frqForme);
        const std::vector<int32_t> nonFormes = LemmesAlphabetiques(m_lemmes, frqNonForme);

        // Ranks: forms, then the punctuation group (signs and non-forms together), key types,
        // key contents.
        const int32_t nbform = m_base.Nbform(), nbponct = m_base.Nbartponct();
        // The base's punctuation articles occupy codes nbform to nbform + nbponct - 1.
        std::vector<Article> groupePonct;
        for (int32_t k = 0; k < nbponct; ++k)
            groupePonct.push_back(
                {m_base.RetourneGraphie(nbform + k, true), m_base.RetourneFrq(nbform + k), 0});
        for (int32_t l : nonFormes)
            groupePonct.push_back({m_lemmes.Lemme(l), frqNonForme[static_cast<size_t>(l)], 0});
        std::vector<int32_t> ordrePonct(groupePonct.size());
        for (size_t i = 0; i < ordrePonct.size(); ++i)
            ordrePonct[i] = static_cast<int32_t>(i);
        // Signs and non-form lemmas are sorted together, so their ranks interleave alphabetically
        // after the forms' ranks. With 3 forms, the first of this sorted group gets rank 3, the
        // next rank 4, and so on.
        TriAlphabetique(ordrePonct,
                        [&](int32_t i) { return groupePonct[static_cast<size_t>(i)].graphie; });
        int32_t rang = static_cast<int32_t>(formes.size());
        for (int32_t i : ordrePonct)
            groupePonct[static_cast<size_t>(i)].rang = rang++;

        // Forms in lexicometric order.
        std::vector<int32_t> rangForme(static_cast<size_t>(nbLemmes), 0);
        for (size_t i = 0; i < formes.size(); ++i)
            rangForme[static_cast<size_t>(formes[i])] = static_cast<int32_t>(i);
        const std::vector<int32_t> lexico = OrdreCodesLemmes(formes, frqForme);
        m_codeForme.assign(static_cast<size_t>(nbLemmes), -1);
        m_codeNonForme.assign(static_cast<size_t>(nbLemmes), -1);
        for (int32_t l : lexico) {
            m_codeForme[static_cast<size_t>(l)] = static_cast<int32_t>(m_articles.size());
            m_articles.push_back({m_lemmes.Lemme(l), frqForme[static_cast<size_t>(l)],
                                  rangForme[static_cast<size_t>(l)]});
            m_r.nbocc += frqForme[static_cast<size_t>(l)];
            if (frqForme[static_cast<size_t>(l)] == 1)
                ++m_nhap;
        }
        m_r.nbform = static_cast<int32_t>(lexico.size());
        m_r.nonFormes = static_cast<int32_t>(nonFormes.size());
        // The highest form frequency, because lexico starts with the most frequent lemma; 0 when
        // there are no forms.
        m_fmax = lexico.empty() ? 0 : frqForme[static_cast<size_t>(lexico.front())];
        // Non-forms before the signs: the loader maps each delimiter character to the last
        // article of the group that begins with it, which must be the sign itself.
        for (size_t i = 0; i < nonFormes.size(); ++i) {
            m_codeNonForme[static_cast<size_t>(nonFormes[i])] =
                static_cast<int32_t>(m_articles.size());
            // groupePonct holds the signs at indexes 0 to nbponct - 1 and the non-forms after
            // them, so index nbponct + i is non-form i.
            m_articles.push_back(groupePonct[static_cast<size_t>(nbponct) + i]);
        }
        for (int32_t k = 0; k < nbponct; ++k)
            m_articles.push_back(groupePonct[static_cast<size_t>(k)]);
        m_nbPonct = static_cast<int32_t>(nonFormes.size()) + nbponct;
        // The shift applied to every key code. Example: an old base with 100 forms and 10 signs
        // has its keys from code 110. With 80 lemmas, 5 non-forms and the 10 signs there are 95
        // articles so far, so the offset is -15 and key 110 becomes 95.
        m_decalageCles = static_cast<int32_t>(m_articles.size()) - (nbform + nbponct);
        // Key ranks move by the difference between the new count of lemmas plus non-forms and the
        // old count of forms.
        for (int32_t c = nbform + nbponct; c < m_base.Nbart(); ++c)
            m_articles.push_back({m_base.RetourneGraphie(c, false), m_base.RetourneFrq(c),
                                  m_base.Lexg(c) - nbform + m_r.nbform + m_r.nonFormes});
    }

    // Logs the failure and records it in m_r, so the caller only has to return false.
    bool cree(TempFile &f, const std::string &cible) {
        std::string erreur;
        if (f.create(cible, false, erreur))
            return true;
        m_trace.append("\n\"%s\": ne peut etre ouvert\n", cible.c_str());
        echec("Le fichier " + cible + " ne peut être créé : " + erreur + ".");
        return false;
    }
    // Success needs the writes to have succeeded and, when durable is set, the data to have been
    // synced to disk.
    bool termine(TempFile &f, const std::string &cible, bool ecrit) {
        if (ecrit && (!m_options.durable || syncData(f.fd())))
            return true;
        m_trace.append("\n\"%s\": ne peut etre ouvert\n", cible.c_str());
        echec("Erreur d'écriture du fichier " + cible + " (" + causeOf(errno) + ").");
        return false;
    }

    bool ecritNum() {
        const std::string cible = m_dossier + m_nom + ".num";
        if (!cree(m_fNum, cible))
            return false;
        m_trace.append("\n    Fichier Texte :\t %s : ", cible.c_str());
        const int32_t nbform = m_base.Nbform(), finPonct = nbform + m_base.Nbartponct();
        const int32_t limd = m_base.Limd();
        const auto tnum = m_base.TnumData();
        const auto lemmesOcc = m_lemmes.LemmesOccurrences();
        const auto categoriesOcc = m_lemmes.CategoriesOccurrences();
        // Items are converted and written in blocks of 65536 codes, each block at byte offset p*4,
        // with a check for cancellation between blocks.
        std::vector<int32_t> bloc(1 << 16);
        const auto nbitem = static_cast<int64_t>(tnum.size());
        int64_t p = 0;
        int32_t appels = 0;
        while (p < nbitem) {
            if (annulee())
                return false;
            const int64_t n = std::min<int64_t>(static_cast<int64_t>(bloc.size()), nbitem - p);
            for (int64_t j = 0; j < n; ++j) {
                const auto q = static_cast<size_t>(p + j);
                const int32_t c = tnum[q];
                int32_t v;
                // A form occurrence takes its lemma's new code: the form code when its category is
                // kept, the non-form code otherwise.
                if (c >= 0 && c < nbform) {
                    const auto l = static_cast<size_t>(lemmesOcc[q]);
                    v = garde(categoriesOcc[q]) ? m_codeForme[l] : m_codeNonForme[l];
                } else if (c >= nbform && c < finPonct) {
                    v = kBaseDelimFichier -
                        static_cast<unsigned char>(m_base.RetourneGraphie(c, true)[0]);
                } else if (c >= limd) {
                    v = kFinLigneFichier;
                } else {
                    // The remaining codes are keys, moved by the offset computed in articles.
                    v = c + m_decalageCles;
                }
                bloc[static_cast<size_t>(j)] = petitBoutiste(v);
            }
            if (!writeAllAt(m_fNum.fd(), bloc.data(), static_cast<size_t>(n) * 4, p * 4))
                return termine(m_fNum, cible, false);
            p += n;
            // gauge(1) is called at most 10 times in all, once for each further tenth of the
            // items. Example: with 1,000,000 items the first call comes after the second block,
            // since 131072*10 >= 1000000.
            for (; m_options.gauge && appels < 10 && p * 10 >= nbitem * (appels + 1); ++appels)
                m_options.gauge(1);
        }
        m_trace.append(" %7lld items.", static_cast<long long>(nbitem));
        return termine(m_fNum, cible, true);
    }

    bool ecritDic() {
        const std::string cible = m_dossier + m_nom + ".dic";
        if (!cree(m_fDic, cible))
            return false;
        m_trace.append("\n    Fichier Dict  :\t %s :", cible.c_str());
        TextWriter out;
        out.adopt(m_fDic.fd());
        std::string ligne;
        char tete[48];
        for (const Article &a : m_articles) {
            // Frequency left-aligned in 7 columns, rank right-aligned in 7, then the spelling.
            // Line order is article order, so a line's position is the article's code.
            const int n = std::snprintf(tete, sizeof tete, " %-7d %7d  ", a.frequence, a.rang);
            ligne.assign(tete, static_cast<size_t>(n));
            ligne.append(a.graphie);
            ligne.push_back('\n');
            out.write(ligne);
        }
        return termine(m_fDic, cible, out.close());
    }

    bool ecritPar() {
        const std::string cible = m_r.cheminPar;
        if (!cree(m_fPar, cible))
            return false;
        m_trace.append("\n    Fichier Param \t %s  :", cible.c_str());
        TextWriter out;
        out.adopt(m_fPar.fd());
        const int32_t items = m_base.Nbitem();
        const auto nart = static_cast<int32_t>(m_articles.size());
        out.write(m_nom);
        // Thirteen numbers follow: the item count twice, the last article code, occurrences,
        // lemmas, the maximum frequency, hapaxes among forms, the fixed 5000000, the size of the
        // punctuation group with its non-forms, the base's key and key-content counts, and two
        // zeros.
        out.printf("\n%d %d %d %d %d %d %d %d %d %d %d %d %d\n", items, items, nart - 1, m_r.nbocc,
                   m_r.nbform, m_fmax, m_nhap, 5000000, m_nbPonct, m_base.Nbcle(), m_base.Nbctnu(),
                   0, 0);
        const std::string categories = utf8ToCp1252(ListeCategories(m_options.categories));
        out.printf("\n*** Résultat de la lemmatisation de la base: %s ***",
                   m_base.NomBase().c_str());
        out.printf("\nDictionnaire %s", m_lemmes.Dictionnaire().c_str());
        out.printf("\nCatégories %s", categories.empty() ? "toutes" : categories.c_str());
        out.printf("\n");
        out.printf("\n \tnombre des occurrences :  %10d", m_r.nbocc);
        out.printf("\n \tnombre des lemmes      :  %10d", m_r.nbform);
        out.printf("\n \tfrequence maximale     :  %10d", m_fmax);
        out.printf("\n \tnombre des hapax       :  %10d", m_nhap);
        out.printf("\n \tnombre des non-formes  :  %10d", m_r.nonFormes);
        out.printf("\n\n*** Fin de la lemmatisation de la base:      %s ***",
                   m_base.NomBase().c_str());
        return termine(m_fPar, cible, out.close());
    }

    bool ecritOrigine() {
        const std::string cible = CheminOrigine(m_r.cheminPar);
        if (!cree(m_fOrigine, cible))
            return false;
        TextWriter out;
        out.adopt(m_fOrigine.fd());
        out.printf("%s\n", kEnteteOrigine);
        // One key and value per line, separated by a tab; LitOrigine accepts the keys in any order
        // and ignores unknown ones.
        out.write("base\t" + m_base.NomBase() + ".par\n");
        out.write("somme\t" + m_somme + "\n");
        out.write("dictionnaire\t" + m_lemmes.Dictionnaire() + "\n");
        out.write("empreinte\t" + m_lemmes.EmpreinteDictionnaire() + "\n");
        // The language is inferred from whether the lemmatisation carries categories.
        // EtatFichierLemmatise reads it back to rebuild the options.
        out.write(std::string("langue\t") + (m_lemmes.AvecCategories() ? "fr" : "en") + "\n");
        // Stored in Windows-1252 and converted back to UTF-8 by LitOrigine, so EtatBaseLemmatisee
        // compares it with a list in the same form.
        out.write("categories\t" + utf8ToCp1252(ListeCategories(m_options.categories)) + "\n");
        return termine(m_fOrigine, cible, out.close());
    }

    const charg1 &m_base;
    const Lemmatisation &m_lemmes;
    const OptionsBaseLemmatisee &m_options;
    Trace m_trace;
    ResultatBaseLemmatisee m_r;
    std::string m_nom, m_dossier, m_somme;
    std::vector<Article> m_articles;
    std::vector<int32_t> m_codeForme, m_codeNonForme;
    int32_t m_nhap = 0, m_fmax = 0, m_nbPonct = 0, m_decalageCles = 0;
    TempFile m_fDic, m_fNum, m_fPar, m_fOrigine;
};

} // namespace

std::string CheminBaseLemmatisee(const charg1 &base) {
    return base.Dossier() + base.NomBase() + ".lem.par";
}

std::string CheminOrigine(const std::string &cheminParLemmatise) {
    std::string s = cheminParLemmatise;
    // Example: dir/x.lem.par gives dir/x.lem.origine; a path without .par just gets the suffix
    // appended.
    if (s.ends_with(".par"))
        s.resize(s.size() - 4);
    return s + ".origine";
}

bool CategorieGardee(std::span<const Categorie> categories, Categorie c) {
    return categories.empty() ||
           std::find(categories.begin(), categories.end(), c) != categories.end();
}

std::vector<int32_t> LemmesAlphabetiques(const Lemmatisation &lemmes,
                                         std::span<const int32_t> frq) {
    std::vector<int32_t> out;
    for (int32_t l = 0; l < static_cast<int32_t>(frq.size()); ++l)
        if (frq[static_cast<size_t>(l)] > 0)
            out.push_back(l);
    TriAlphabetique(out, [&lemmes](int32_t l) { return lemmes.Lemme(l); });
    return out;
}

std::vector<int32_t> OrdreCodesLemmes(std::vector<int32_t> alphabetiques,
                                      std::span<const int32_t> frq) {
    // stable_sort keeps the alphabetical input order among equal frequencies, so codes run by
    // decreasing frequency, then alphabetically.
    std::stable_sort(alphabetiques.begin(), alphabetiques.end(), [&](int32_t a, int32_t b) {
        return frq[static_cast<size_t>(a)] > frq[static_cast<size_t>(b)];
    });
    return alphabetiques;
}

std::string ListeCategories(const std::vector<Categorie> &categories) {
    std::string out;
    for (Categorie c : categories) {
        if (!out.empty())
            out += ',';
        out += NomCategorie(c);
    }
    return out;
}

bool ParseCategories(std::string_view liste, std::vector<Categorie> &out, std::string &erreur) {
    out.clear();
    size_t debut = 0;
    // The <= lets the text after the last comma be read. Empty names, as from ",," or an empty
    // list, are skipped, and a duplicate is kept once, at its first place.
    while (debut <= liste.size()) {
        size_t fin = liste.find(',', debut);
        if (fin == std::string_view::npos)
            fin = liste.size();
        std::string_view nom = liste.substr(debut, fin - debut);
        while (!nom.empty() && nom.front() == ' ')
            nom.remove_prefix(1);
        while (!nom.empty() && nom.back() == ' ')
            nom.remove_suffix(1);
        if (!nom.empty()) {
            // On an unknown name, out keeps the categories parsed before it.
            auto c = CategorieNommee(nom);
            if (!c) {
                erreur = "catégorie inconnue : " + std::string(nom);
                return false;
            }
            if (std::find(out.begin(), out.end(), *c) == out.end())
                out.push_back(*c);
        }
        debut = fin + 1;
    }
    return true;
}

ResultatBaseLemmatisee EcritBaseLemmatisee(const charg1 &base, const Lemmatisation &lemmes,
                                           const OptionsBaseLemmatisee &options) {
    Ecriture e(base, lemmes, options);
    return e.run();
}

bool LitOrigine(const std::string &chemin, Origine &out, std::string &erreur) {
    // A FIFO or a device planted under the name is refused unread; the file checked is the
    // one read.
    TextReader in;
    if (!in.open(chemin)) {
        erreur = "Le fichier " + chemin + " ne peut être lu (" + causeOf(errno) + ").";
        return false;
    }
    std::string ligne;
    bool entete = false;
    int lignes = 0;
    // At most 63 lines are read, so a large file is never read past that point. The first line,
    // once a trailing CR is dropped, must equal the header exactly.
    while (in.getLine(ligne) && ++lignes < 64) {
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        if (!entete) {
            entete = ligne == kEnteteOrigine;
            if (!entete)
                break;
            continue;
        }
        const size_t tab = ligne.find('\t');
        // Lines without a tab are ignored, and a later duplicate key overwrites an earlier one.
        if (tab == std::string::npos)
            continue;
        const std::string cle = ligne.substr(0, tab), valeur = ligne.substr(tab + 1);
        if (cle == "base")
            out.base = valeur;
        else if (cle == "somme")
            out.sommeNum = valeur;
        else if (cle == "dictionnaire")
            out.dictionnaire = valeur;
        else if (cle == "empreinte")
            out.empreinte = valeur;
        else if (cle == "langue")
            out.langue = valeur;
        else if (cle == "categories")
            out.categories = cp1252ToUtf8(valeur);
    }
    // The sum is the only required field. Any other key may be missing, and its field then keeps
    // whatever out held before.
    if (!entete || out.sommeNum.empty()) {
        erreur = "Le fichier " + chemin + " n'est pas l'origine d'une base lemmatisée.";
        return false;
    }
    return true;
}

std::string SommeTexteNumerique(const charg1 &base, std::string &erreur) {
    return Sha256Fichier(base.Dossier() + base.NomBase() + ".num", erreur);
}

namespace {

// The base's .num and the dictionary compared with a record; AJour or Perimee.
EtatLemmatisee compare(const Origine &o, const std::string &dossier, const std::string &nomBase,
                       const OptionsLemmes &options, std::string &raison) {
    std::string erreur;
    // The .num is hashed again on every check, so any change to its bytes marks the lemmatised
    // base as stale.
    if (o.base != nomBase + ".par" ||
        o.sommeNum != Sha256Fichier(dossier + nomBase + ".num", erreur)) {
        raison = "la base " + nomBase + " a changé depuis";
        return EtatLemmatisee::Perimee;
    }
    if (o.dictionnaire != CheminDictionnaire(options) ||
        o.empreinte != EmpreinteDictionnaire(options, erreur)) {
        raison = "le dictionnaire ou les règles ont changé depuis";
        return EtatLemmatisee::Perimee;
    }
    return EtatLemmatisee::AJour;
}

} // namespace

EtatLemmatisee EtatFichierLemmatise(const std::string &parLemmatise, Origine &origine,
                                    std::string &raison) {
    // A negative size is taken to mean the lemmatised .par is absent.
    if (fileSize(parLemmatise) < 0)
        return EtatLemmatisee::Absente;
    std::string erreur;
    if (!LitOrigine(CheminOrigine(parLemmatise), origine, erreur)) {
        raison = "son origine est inconnue (" + erreur + ")";
        return EtatLemmatisee::Perimee;
    }
    // The options are rebuilt from the record itself. The file is therefore checked against its
    // own recorded dictionary rather than against any caller's settings, and categories are not
    // compared here.
    OptionsLemmes options;
    options.langue = origine.langue == "en" ? Langue::Anglais : Langue::Francais;
    options.dictionnaire = origine.dictionnaire;
    std::string nom = origine.base;
    if (nom.ends_with(".par"))
        nom.resize(nom.size() - 4);
    return compare(origine, folderOf(parLemmatise), nom, options, raison);
}

EtatLemmatisee EtatBaseLemmatisee(const charg1 &base, const OptionsLemmes &options,
                                  const std::vector<Categorie> &categories, std::string &raison) {
    const std::string par = CheminBaseLemmatisee(base);
    if (fileSize(par) < 0)
        return EtatLemmatisee::Absente;
    Origine o;
    std::string erreur;
    if (!LitOrigine(CheminOrigine(par), o, erreur)) {
        raison = "son origine est inconnue (" + erreur + ")";
        return EtatLemmatisee::Perimee;
    }
    if (compare(o, base.Dossier(), base.NomBase(), options, raison) == EtatLemmatisee::Perimee)
        return EtatLemmatisee::Perimee;
    // Both sides are the same comma-joined names, so the same categories given in another order
    // count as different.
    if (o.categories != ListeCategories(categories)) {
        raison = "elle garde d'autres catégories (" +
                 (o.categories.empty() ? std::string("toutes") : o.categories) + ")";
        return EtatLemmatisee::Perimee;
    }
    return EtatLemmatisee::AJour;
}

} // namespace morvix
