/*
 * Reads a delimited table in chunks of kMorceau bytes from the source OuvreSource opens, and feeds
 * every byte to Analyseur, which builds fields into rows. The separator comes from the options, or
 * from a .tsv name, or else DetecteSeparateur guesses it from the first chunk. The first row is
 * the header and picks the text column. Each later non-blank row goes to SortieImport as tags,
 * then a line end, then the text column line by line, and counts as one unit. LignesTableau uses
 * the same Analyseur on text held in memory, without the size checks.
 */
#include "import/LectureTableau.h"

#include "import/OuvertureSource.h"
#include "util/Encoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace morvix {

namespace {

// Each read takes one mebibyte. The separator is guessed from the first chunk only, so a longer
// first row is judged by its start.
constexpr size_t kMorceau = size_t{1} << 20;

// RFC 4180 fields, fed byte by byte: a field that begins with '"' runs to the next lone '"'
// ("" is a quote inside it); outside quotes a CR is dropped and a LF ends the row. Bytes
// after a closing quote are kept (a lenient reading of a common mistake).
class Analyseur {
  public:
    explicit Analyseur(char separateur) : m_separateur(separateur) {}

    // Returns true when `c` ended a row, then available in Ligne().
    bool Ajoute(char c) {
        // Counts the bytes of the current row, quoted ones included, so LitTableau can stop a row
        // that passes kLigneTableauMax. Only a row-ending LF resets it.
        ++m_taille;
        // Inside quotes every byte is kept, separators, CR and LF included. A '"' only closes the
        // field for the moment, because the next byte decides whether it was a doubled quote.
        if (m_guillemets) {
            if (c == '"') {
                m_guillemets = false;
                m_apresGuillemet = true;
            } else {
                m_champ += c;
            }
            return false;
        }
        if (c == '"') {
            // Example: `"a""b",c` then LF gives the fields a"b and c. The second quote closes the
            // field, and the third reopens it and adds a '"'.
            if (m_apresGuillemet) { // "" inside a quoted field
                m_champ += '"';
                m_guillemets = true;
                m_apresGuillemet = false;
            } else if (m_champ.empty()) {
                m_guillemets = true;
            } else {
                m_champ += c;
            }
            return false;
        }
        m_apresGuillemet = false;
        if (c == m_separateur) {
            m_ligne.push_back(std::move(m_champ));
            m_champ.clear();
            return false;
        }
        if (c == '\r')
            return false;
        if (c == '\n') {
            m_ligne.push_back(std::move(m_champ));
            m_champ.clear();
            m_taille = 0;
            return true;
        }
        m_champ += c;
        return false;
    }
    // Ends the last row when the text does not end with a line feed.
    bool Termine() {
        // When nothing is pending, the text ended with LF or was empty, so no extra row is made. A
        // separator right before the end still yields a final empty field, because m_ligne is not
        // empty.
        if (m_champ.empty() && m_ligne.empty())
            return false;
        m_ligne.push_back(std::move(m_champ));
        m_champ.clear();
        return true;
    }
    std::vector<std::string> &Ligne() { return m_ligne; }
    bool DansGuillemets() const { return m_guillemets; }
    size_t Taille() const { return m_taille; }

  private:
    char m_separateur;
    std::vector<std::string> m_ligne;
    std::string m_champ;
    size_t m_taille = 0;
    bool m_guillemets = false;
    bool m_apresGuillemet = false;
};

// A blank line yields one empty field. A line holding only separators has several fields and is
// not blank.
bool ligneVide(const std::vector<std::string> &ligne) {
    return ligne.size() == 1 && ligne[0].empty();
}

// Lowers ASCII letters only. Accented letters and other bytes are left as they are.
std::string minuscules(std::string s) {
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

char DetecteSeparateur(std::string_view debut) {
    int64_t tab = 0, pointVirgule = 0, virgule = 0;
    bool guillemets = false;
    for (char c : debut) {
        // Toggling on quotes stops separators and line feeds inside quoted header names from being
        // counted or from ending the first row.
        if (c == '"')
            guillemets = !guillemets;
        else if (guillemets)
            continue;
        else if (c == '\n')
            break;
        else if (c == '\t')
            ++tab;
        else if (c == ';')
            ++pointVirgule;
        else if (c == ',')
            ++virgule;
    }
    // Example: "a\tb;c;d" counts one tab, two ';' and no ','. The tab test fails, so ';' is
    // returned.
    if (tab > 0 && tab >= pointVirgule && tab >= virgule)
        return '\t';
    if (pointVirgule > 0 && pointVirgule >= virgule)
        return ';';
    return ',';
}

std::vector<std::vector<std::string>> LignesTableau(std::string_view texte, char separateur) {
    std::vector<std::vector<std::string>> lignes;
    Analyseur a(separateur);
    for (char c : texte)
        if (a.Ajoute(c)) {
            // The moved-from vector is cleared so the next row starts empty, whatever state the
            // move left it in.
            lignes.push_back(std::move(a.Ligne()));
            a.Ligne().clear();
        }
    if (a.Termine())
        lignes.push_back(std::move(a.Ligne()));
    return lignes;
}

ResultatImport LitTableau(const std::string &chemin, const OptionsImport &options,
                          SortieImport &sortie, const Annulation *annulation) {
    ResultatImport r;
    auto echec = [&](const std::string &cause) {
        r.ok = false;
        r.message = "le tableau " + chemin + " ne peut être lu : " + cause;
        return r;
    };
    bool utf8 = false;
    const FluxSource f = OuvreSource(chemin, "le tableau", options, annulation, utf8, r);
    if (!f)
        return r;
    sortie.SourceUtf8(utf8);
    std::string morceau(kMorceau, '\0');
    size_t n = std::fread(morceau.data(), 1, morceau.size(), f.get());
    std::string_view premier(morceau.data(), n);
    // A UTF-8 byte order mark is skipped here for detection. The loop below skips it again in the
    // same chunk.
    if (premier.substr(0, 3) == "\xEF\xBB\xBF")
        premier.remove_prefix(3);
    const char separateur =
        options.separateur != 0 ? options.separateur
        : chemin.size() > 4 && minuscules(chemin.substr(chemin.size() - 4)) == ".tsv"
            ? '\t'
            : DetecteSeparateur(premier);
    Analyseur a(separateur);
    std::vector<std::string> entetes;
    size_t colonne = 0;
    int64_t numero = 0;
    bool premierMorceau = true;
    // Called for each completed row. Returning false stops the reading, with r already filled in
    // by echec.
    auto ligne = [&](std::vector<std::string> &champs) -> bool {
        ++numero;
        if (numero == 1) {
            entetes = std::move(champs);
            if (entetes.size() > kColonnesTableauMax) {
                echec("il a plus de " + std::to_string(kColonnesTableauMax) + " colonnes");
                return false;
            }
            const std::string voulue = minuscules(options.colonneTexte);
            std::string noms;
            for (size_t i = 0; i < entetes.size(); ++i) {
                const std::string nom = minuscules(utf8 ? entetes[i] : cp1252ToUtf8(entetes[i]));
                // With no column named in the options, the first header reading texte or text in
                // any ASCII case is taken. Matching stops at the first hit, so later duplicate
                // names are ignored.
                if (voulue.empty() ? nom == "texte" || nom == "text" : nom == voulue) {
                    colonne = i;
                    return true;
                }
                noms += (i ? ", " : "") + (utf8 ? entetes[i] : cp1252ToUtf8(entetes[i]));
            }
            echec((voulue.empty()
                       ? std::string("aucune colonne ne s'appelle « texte » ni « text »")
                       : "aucune colonne ne s'appelle « " + options.colonneTexte + " »") +
                  " (colonnes : " + noms + ")");
            return false;
        }
        if (ligneVide(champs))
            return true;
        // Missing trailing fields give empty tag values. Fields beyond the header's count are
        // dropped.
        for (size_t i = 0; i < entetes.size(); ++i)
            if (i != colonne)
                sortie.Balise(entetes[i], i < champs.size() ? champs[i] : std::string());
        sortie.FinLigne();
        if (colonne < champs.size()) {
            std::string_view texte = champs[colonne];
            // Line breaks inside a quoted text field become separate output lines. For example "a"
            // LF "b" writes Mots(a), FinLigne, Mots(b), FinLigne.
            while (!texte.empty()) {
                const size_t lf = texte.find('\n');
                sortie.Mots(texte.substr(0, lf));
                sortie.FinLigne();
                if (lf == std::string_view::npos)
                    break;
                texte.remove_prefix(lf + 1);
            }
        }
        ++r.nbUnites;
        return true;
    };
    while (n > 0) {
        // Cancellation is checked once per chunk, before the chunk is parsed.
        if (Annulee(annulation)) {
            r.annule = true;
            return r;
        }
        std::string_view vue(morceau.data(), n);
        if (premierMorceau && vue.substr(0, 3) == "\xEF\xBB\xBF")
            vue.remove_prefix(3);
        premierMorceau = false;
        for (char c : vue) {
            if (a.Ajoute(c)) {
                if (!ligne(a.Ligne()))
                    return r;
                a.Ligne().clear();
            } else if (a.Taille() > kLigneTableauMax) {
                return echec("la ligne " + std::to_string(numero + 1) +
                             " dépasse 64 Mo (un guillemet jamais fermé ?)");
            }
        }
        n = std::fread(morceau.data(), 1, morceau.size(), f.get());
    }
    if (std::ferror(f.get()))
        return echec(std::strerror(errno));
    // This check comes before the last row is processed, so a truncated quoted field is reported
    // instead of kept.
    if (a.DansGuillemets())
        return echec("un guillemet ouvert à la ligne " + std::to_string(numero + 1) +
                     " n'est jamais fermé");
    if (a.Termine() && !ligne(a.Ligne()))
        return r;
    // Fails only when there is no row at all. A header with no data rows succeeds with zero units.
    if (numero == 0)
        return echec("il est vide");
    sortie.Termine();
    r.nbRemplaces = sortie.NbRemplaces();
    r.nbEspaces = sortie.NbEspaces();
    return r;
}

} // namespace morvix
