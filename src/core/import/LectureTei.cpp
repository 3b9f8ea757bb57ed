/*
 * Streams a TEI XML document through libxml2's text reader and writes its text to SortieImport.
 * LecteurTei::Lit walks the nodes in order. Element starts go to debut, which may ask to skip the
 * whole subtree; ends go to fin once the element stack is popped; text goes to texteXml. Header
 * fields (the first title and author of titleStmt, and a date) are gathered and written as tags
 * when the header closes. Inside <text>, divisions and speakers become tags and block elements end
 * lines. LitTei and LitTeiMemoire set up the parser once per process, own the reader and hand it
 * to a fresh LecteurTei.
 */
#include "import/LectureTei.h"

#include "util/SafeFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <libxml/parserInternals.h>
#include <libxml/xmlreader.h>

namespace morvix {

namespace {

constexpr const char *kNsTei = "http://www.tei-c.org/ns/1.0";

// Parse options: entities of the file's own internal subset are expanded (libxml2 bounds
// their amplification), nothing is fetched from the network, no DTD is loaded.
constexpr int kOptionsXml =
    XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

// Every external entity or DTD is refused: only the input file is ever read.
xmlParserInputPtr refuseExterne(const char *, const char *, xmlParserCtxtPtr) { return nullptr; }

void silence(void *, const char *, ...) {}

// Library setup and the entity loader happen once per process. The generic error handler is per
// thread, so it is set again on every call, from whichever thread imports.
void initialise() {
    static std::once_flag fait;
    std::call_once(fait, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExterne);
    });
    // Nothing libxml2 says reaches the terminal (an encoding error goes to its generic
    // handler, per thread); the reader's errors are collected.
    xmlSetGenericErrorFunc(nullptr, silence);
}

const char *texte(const xmlChar *s) { return reinterpret_cast<const char *>(s); }

bool parmi(std::string_view nom, std::initializer_list<std::string_view> noms) {
    return std::find(noms.begin(), noms.end(), nom) != noms.end();
}

// Elements that hold one line of text each.
bool bloc(std::string_view nom) {
    return parmi(nom,
                 {"p",        "l",         "head",      "ab",      "item",   "stage",  "trailer",
                  "byline",   "dateline",  "closer",    "opener",  "salute", "signed", "argument",
                  "epigraph", "titlePart", "docAuthor", "docDate", "label",  "row",    "castItem"});
}

// The level of a division element: "div" counts its open divisions, "divN" is N.
int niveauDiv(std::string_view nom, int ouvertes) {
    // Example: "div" met inside two open divisions is level 3, "div3" is 3 whatever is open, and
    // "div8" or "divx" gives 0, so it is not a division.
    if (nom == "div")
        return ouvertes + 1;
    if (nom.size() == 4 && nom.substr(0, 3) == "div" && nom[3] >= '1' && nom[3] <= '7')
        return nom[3] - '0';
    return 0;
}

// A missing attribute reads as an empty string, so callers cannot tell it apart from an empty
// value.
std::string attribut(xmlTextReaderPtr r, const char *nom) {
    xmlChar *v = xmlTextReaderGetAttribute(r, reinterpret_cast<const xmlChar *>(nom));
    std::string s = v ? texte(v) : "";
    xmlFree(v);
    return s;
}

// A text gathered for a tag value: white space runs as one blank, bounded.
void ajouteValeur(std::string &valeur, std::string_view t) {
    // Leading blanks are dropped because an empty value takes none, and runs of blanks become one.
    // One trailing blank may remain for nettoie: "  Jean\n  Dupont " becomes "Jean Dupont ", then
    // "Jean Dupont". Adding stops once the value is longer than twice kLongueurValeurImport bytes.
    for (char c : t) {
        if (valeur.size() > kLongueurValeurImport * 2)
            return;
        const bool blanc = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blanc) {
            if (!valeur.empty() && valeur.back() != ' ')
                valeur += ' ';
        } else {
            valeur += c;
        }
    }
}

std::string nettoie(std::string v) {
    while (!v.empty() && v.back() == ' ')
        v.pop_back();
    return v;
}

struct ErreurXml {
    bool vue = false;
    std::string message;
    int ligne = 0;
};

// Keeps only the first error of level error or fatal and ignores warnings. Trailing line feeds and
// blanks are cut so the message fits inside the result message.
void noteErreur(void *donnee, xmlErrorPtr e) {
    auto *erreur = static_cast<ErreurXml *>(donnee);
    if (erreur->vue || e == nullptr || e->level < XML_ERR_ERROR)
        return;
    erreur->vue = true;
    erreur->ligne = e->line;
    erreur->message = e->message ? e->message : "";
    while (!erreur->message.empty() &&
           (erreur->message.back() == '\n' || erreur->message.back() == ' '))
        erreur->message.pop_back();
}

// Holds the walk state of one document and writes into m_sortie as it goes, so one instance serves
// one Lit call.
class LecteurTei {
  public:
    LecteurTei(const OptionsImport &options, SortieImport &sortie)
        : m_options(options), m_sortie(sortie) {}

    ResultatImport Lit(xmlTextReaderPtr r, const std::string &nom, const Annulation *annulation);

  private:
    enum class Champ { Aucun, Titre, Auteur, Date, Locuteur };

    bool debut(xmlTextReaderPtr r, std::string_view nom, bool vide);
    void fin(std::string_view nom);
    void texteXml(std::string_view t);
    void entete();

    const OptionsImport &m_options;
    SortieImport &m_sortie;
    std::vector<std::string> m_pile;  // open elements (libxml2 bounds the depth)
    // Entry i counts the divisions met at level i+1 inside the current parent division.
    std::vector<int32_t> m_compteurs; // divisions met so far at each level
    int m_divsOuvertes = 0;
    int m_dansTexte = 0;  // open <text> elements
    int m_dansEntete = 0; // open <teiHeader> elements
    bool m_texteVu = false;
    Champ m_champ = Champ::Aucun;
    // The stack size when the field's element opened. fin closes the field when the stack is back
    // to this size, so text of nested elements joins the field.
    size_t m_profondeurChamp = 0;
    std::string m_valeur;
    std::string m_titre, m_auteur, m_date;
    bool m_dansTitleStmt = false;
    std::vector<bool> m_spAvecWho; // per open <sp>: its speaker is already tagged
};

// Returns true to have Lit skip the element together with its whole subtree.
bool LecteurTei::debut(xmlTextReaderPtr r, std::string_view nom, bool vide) {
    const std::string_view parent = m_pile.empty() ? std::string_view() : m_pile.back();
    // Each header resets the gathered fields, so its tags never carry an earlier header's values.
    if (nom == "teiHeader") {
        ++m_dansEntete;
        m_titre.clear();
        m_auteur.clear();
        m_date.clear();
        return false;
    }
    // Inside the header nothing is skipped and no text is written. Only one field is gathered at a
    // time, and an empty element such as <title/> starts none.
    if (m_dansEntete > 0) {
        if (nom == "titleStmt")
            m_dansTitleStmt = true;
        if (m_champ == Champ::Aucun) {
            Champ c = Champ::Aucun;
            if (m_dansTitleStmt && nom == "title" && m_titre.empty())
                c = Champ::Titre;
            else if (m_dansTitleStmt && nom == "author" && m_auteur.empty())
                c = Champ::Auteur;
            else if (nom == "date" && m_date.empty()) {
                // A date's when attribute wins over its content. Once m_date is set, later dates
                // are ignored.
                m_date = attribut(r, "when");
                if (m_date.empty())
                    c = Champ::Date;
            }
            if (c != Champ::Aucun && !vide) {
                m_champ = c;
                m_profondeurChamp = m_pile.size();
                m_valeur.clear();
            }
        }
        return false;
    }
    if (nom == "text") {
        ++m_dansTexte;
        m_texteVu = true;
        // The text starts on a fresh line, apart from any header tags.
        m_sortie.FinLigne();
        return false;
    }
    if (m_dansTexte == 0)
        return false;
    if ((nom == "front" && !m_options.teiFront) || (nom == "body" && !m_options.teiBody) ||
        (nom == "back" && !m_options.teiBack))
        return true;
    if (!m_options.teiNotes && (nom == "note" || nom == "fw"))
        return true;
    // Inside a choice, sic, orig and abbr are dropped, so only the other readings remain.
    if (parent == "choice" && parmi(nom, {"sic", "orig", "abbr"}))
        return true;
    if (parmi(nom, {"figDesc", "teiHeader"}))
        return true;
    // The tag's key is the type attribute or divN, and its value is the n attribute or the running
    // count. Example: under one open div, a second level-2 <div type="scene"> without n takes the
    // counters from [1,1] to [1,2] and gives the tag scene with value 2.
    if (const int niveau = niveauDiv(nom, m_divsOuvertes); niveau > 0) {
        if (!vide)
            ++m_divsOuvertes;
        // Resizing to the level drops the counters of deeper levels, so numbering restarts under
        // each new parent, and missing levels are added at zero.
        m_compteurs.resize(static_cast<size_t>(niveau), 0);
        const int32_t numero = ++m_compteurs.back();
        std::string cle = attribut(r, "type");
        if (cle.empty())
            cle = "div" + std::to_string(niveau);
        std::string valeur = attribut(r, "n");
        if (valeur.empty())
            valeur = std::to_string(numero);
        m_sortie.FinLigne();
        m_sortie.Balise(cle, valeur);
        m_sortie.FinLigne();
        return false;
    }
    if (nom == "sp") {
        m_sortie.FinLigne();
        std::string qui = attribut(r, "who");
        // Keeps only the first reference of who, without its leading '#': who="#hamlet #horatio"
        // tags hamlet.
        qui = qui.substr(0, qui.find(' '));
        if (!qui.empty() && qui.front() == '#')
            qui.erase(0, 1);
        if (!qui.empty()) {
            m_sortie.Balise("locuteur", qui);
            m_sortie.FinLigne();
        }
        if (!vide)
            m_spAvecWho.push_back(!qui.empty());
        return false;
    }
    if (nom == "speaker") {
        // A speaker element is dropped when the enclosing sp already tagged a who, so the speaker
        // is not tagged twice.
        if (!m_spAvecWho.empty() && m_spAvecWho.back())
            return true;
        if (!vide) {
            m_champ = Champ::Locuteur;
            m_profondeurChamp = m_pile.size();
            m_valeur.clear();
        }
        return false;
    }
    if (bloc(nom)) {
        m_sortie.FinLigne();
        return false;
    }
    // A line, page or column break separates words with a blank, except break="no", which joins
    // the word across the break.
    if (parmi(nom, {"lb", "pb", "cb"}) && attribut(r, "break") != "no")
        m_sortie.Mots(" ");
    return false;
}

void LecteurTei::fin(std::string_view nom) {
    // The field's own end arrives after its pop, when the stack is back to the recorded size. The
    // value is then stored, or written as a locuteur tag.
    if (m_champ != Champ::Aucun && m_pile.size() == m_profondeurChamp) {
        std::string v = nettoie(std::move(m_valeur));
        switch (m_champ) {
        case Champ::Titre:
            m_titre = v;
            break;
        case Champ::Auteur:
            m_auteur = v;
            break;
        case Champ::Date:
            m_date = v;
            break;
        case Champ::Locuteur:
            if (!v.empty()) {
                m_sortie.FinLigne();
                m_sortie.Balise("locuteur", v);
                m_sortie.FinLigne();
            }
            break;
        case Champ::Aucun:
            break;
        }
        m_champ = Champ::Aucun;
        m_valeur.clear();
    }
    if (nom == "titleStmt")
        m_dansTitleStmt = false;
    // The header's tags are written as soon as it closes. The early return keeps the header's end
    // away from the text branches.
    if (nom == "teiHeader" && m_dansEntete > 0) {
        --m_dansEntete;
        entete();
        return;
    }
    if (m_dansTexte == 0)
        return;
    if (nom == "text") {
        --m_dansTexte;
        m_sortie.FinLigne();
    } else if (niveauDiv(nom, m_divsOuvertes) > 0 && m_divsOuvertes > 0) {
        --m_divsOuvertes;
        m_compteurs.resize(static_cast<size_t>(m_divsOuvertes + 1));
        m_sortie.FinLigne();
    } else if (nom == "sp") {
        if (!m_spAvecWho.empty())
            m_spAvecWho.pop_back();
        m_sortie.FinLigne();
    } else if (bloc(nom)) {
        m_sortie.FinLigne();
    }
}

void LecteurTei::entete() {
    m_sortie.FinLigne();
    if (!m_auteur.empty())
        m_sortie.Balise("auteur", m_auteur);
    if (!m_titre.empty())
        m_sortie.Balise("titre", m_titre);
    if (!m_date.empty())
        m_sortie.Balise("date", m_date);
    m_sortie.FinLigne();
}

// Text of a gathered field goes into the value, not the output. Other text is written only inside
// <text> and outside any header.
void LecteurTei::texteXml(std::string_view t) {
    if (m_champ != Champ::Aucun)
        ajouteValeur(m_valeur, t);
    else if (m_dansTexte > 0 && m_dansEntete == 0)
        m_sortie.Mots(t);
}

ResultatImport LecteurTei::Lit(xmlTextReaderPtr r, const std::string &nom,
                               const Annulation *annulation) {
    ResultatImport resultat;
    ErreurXml erreur;
    xmlTextReaderSetStructuredErrorHandler(r, noteErreur, &erreur);
    // libxml2 hands out text as UTF-8, whatever the file's encoding.
    m_sortie.SourceUtf8(true);
    int ret = xmlTextReaderRead(r);
    int64_t pas = 0;
    while (ret == 1) {
        // Cancellation is checked every 4096 nodes, to keep its cost low.
        if ((++pas & 0xFFF) == 0 && Annulee(annulation)) {
            resultat.annule = true;
            return resultat;
        }
        const int type = xmlTextReaderNodeType(r);
        if (type == XML_READER_TYPE_ELEMENT) {
            const xmlChar *uri = xmlTextReaderConstNamespaceUri(r);
            const char *local = texte(xmlTextReaderConstLocalName(r));
            // Elements without a namespace count as TEI. An element of any other namespace gets an
            // empty name: it matches nothing, stays on the stack, and its text still flows.
            const bool tei = uri == nullptr || std::strcmp(texte(uri), kNsTei) == 0;
            const std::string nomElement = tei && local ? local : "";
            const bool vide = xmlTextReaderIsEmptyElement(r) == 1;
            const bool saute = debut(r, nomElement, vide);
            if (saute) {
                // xmlTextReaderNext moves past the element's end, so a skipped element is never
                // pushed and its end is never seen. An empty element has no end, so a plain read
                // is enough.
                ret = vide ? xmlTextReaderRead(r) : xmlTextReaderNext(r);
                continue;
            }
            // An empty element has no end node, so fin runs at once.
            if (vide)
                fin(nomElement);
            else
                m_pile.push_back(nomElement);
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            // An end with nothing on the stack is ignored.
            if (!m_pile.empty()) {
                const std::string nomElement = std::move(m_pile.back());
                m_pile.pop_back();
                fin(nomElement);
            }
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                   type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
            if (const xmlChar *v = xmlTextReaderConstValue(r))
                texteXml(texte(v));
        }
        ret = xmlTextReaderRead(r);
    }
    // A negative ret means the parse failed. An error the handler recorded also fails the import,
    // even when reading went on.
    if (ret != 0 || erreur.vue) {
        resultat.ok = false;
        resultat.message = "le fichier " + nom + " n'est pas un XML bien formé";
        if (erreur.vue)
            resultat.message +=
                " (ligne " + std::to_string(erreur.ligne) + " : " + erreur.message + ")";
        return resultat;
    }
    // A well-formed file without any TEI <text> element is refused.
    if (!m_texteVu) {
        resultat.ok = false;
        resultat.message =
            "le fichier " + nom + " n'est pas un document TEI : il n'a pas d'élément <text>";
        return resultat;
    }
    m_sortie.Termine();
    resultat.nbRemplaces = m_sortie.NbRemplaces();
    resultat.nbEspaces = m_sortie.NbEspaces();
    return resultat;
}

// Frees the reader on every return path.
struct Lecteur {
    xmlTextReaderPtr r = nullptr;
    ~Lecteur() {
        if (r)
            xmlFreeTextReader(r);
    }
};

} // namespace

ResultatImport LitTei(const std::string &chemin, const OptionsImport &options, SortieImport &sortie,
                      const Annulation *annulation) {
    initialise();
    // A FIFO or a device is refused unread: a FIFO without writer would block.
    const int fd = openRegularForReading(chemin);
    if (fd < 0) {
        ResultatImport r;
        r.ok = false;
        r.message = "le fichier " + chemin + " ne peut être lu : " + causeOf(errno);
        return r;
    }
    Lecteur l;
    l.r = xmlReaderForFd(fd, nullptr, nullptr, kOptionsXml);
    ResultatImport r;
    if (l.r == nullptr) {
        r.ok = false;
        r.message = "le fichier " + chemin + " ne peut être lu";
    } else {
        r = LecteurTei(options, sortie).Lit(l.r, chemin, annulation);
    }
    // The reader is freed before the descriptor is closed, because libxml2 does not close a
    // descriptor it was given. Setting it to null stops the destructor from freeing it again.
    xmlFreeTextReader(l.r);
    l.r = nullptr;
    ::close(fd);
    return r;
}

ResultatImport LitTeiMemoire(std::string_view xml, const std::string &nom,
                             const OptionsImport &options, SortieImport &sortie,
                             const Annulation *annulation) {
    initialise();
    ResultatImport r;
    // xmlReaderForMemory takes its size as an int.
    if (xml.size() > static_cast<size_t>(INT32_MAX)) {
        r.ok = false;
        r.message = "le fichier " + nom + " est trop grand";
        return r;
    }
    Lecteur l;
    l.r =
        xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, kOptionsXml);
    if (l.r == nullptr) {
        r.ok = false;
        r.message = "le fichier " + nom + " ne peut être lu";
        return r;
    }
    // Here the Lecteur destructor frees the reader once Lit has returned.
    return LecteurTei(options, sortie).Lit(l.r, nom, annulation);
}

} // namespace morvix
