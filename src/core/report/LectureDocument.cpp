/*
 * Reads the paragraphs of .doc, .docx and .odt documents. LitParagraphes identifies the format by
 * content, then by name. A .docx or .odt is a zip archive whose body part is read whole with
 * libzip under a size cap, then walked by libxml2's streaming reader in parcours, with
 * format-specific callbacks that build the open paragraphs. A .doc goes through the external
 * converter, and its lines become paragraphs. Each finished paragraph passes through Emission,
 * which stores it or hands it to the caller and stops the walk once the text exceeds a budget
 * proportional to the XML size.
 */
#include "report/LectureDocument.h"

#include "report/ConvertisseurDoc.h"
#include "util/ConversionEntree.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

#include <libxml/xmlreader.h>
#include <zip.h>

namespace morvix {

namespace {

// A body part above this size is refused rather than inflated (a damaged or hostile archive
// may claim any size).
constexpr zip_uint64_t kTailleXmlMax = zip_uint64_t{1} << 30;
// What a paragraph costs besides its text, in the bound of a document's output (an empty
// paragraph still writes its end and, in a corpus, its marker).
constexpr int64_t kCoutParagraphe = 8;

// The namespace URIs are compared byte for byte with the reader's: WordprocessingML main, markup
// compatibility (for Fallback), and ODF text and office.
constexpr const char *kNsWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char *kNsCompat = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr const char *kNsTexte = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char *kNsOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
// An ODT archive's mimetype member must start with this, followed by nothing or by white space.
constexpr std::string_view kMimeOdt = "application/vnd.oasis.opendocument.text";

// libxml2 names are unsigned bytes.
const xmlChar *X(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

ParagraphesDocument echec(const std::string &message) {
    ParagraphesDocument d;
    d.ok = false;
    d.message = message;
    return d;
}

std::string enMio(int64_t octets) {
    // Below 1 MiB the exact bytes are given; above it, whole MiB rounded down, so 1 572 864 bytes
    // gives "1 Mio".
    return octets < (1 << 20) ? std::to_string(octets) + " octets"
                              : std::to_string(octets >> 20) + " Mio";
}

// Where the paragraphs go, and the bound on what a document gives.
class Emission {
  public:
    // The object keeps references to d and recoit, so both must outlive it.
    Emission(ParagraphesDocument &d, const RecoitParagraphe &recoit, int64_t budget)
        : m_d(d), m_recoit(recoit), m_budget(budget) {}

    // Counts `n` bytes more of text; false once the bound is passed.
    bool compte(size_t n) {
        // The count is cumulative. Once it passes the budget, both flags are set and stay set, and
        // every later call returns false.
        m_produit += static_cast<int64_t>(n);
        if (m_produit > m_budget)
            m_arret = m_depasse = true;
        return !m_depasse;
    }
    void paragraphe(std::string &&texte) {
        // Each paragraph costs kCoutParagraphe even when empty, so a flood of empty paragraphs
        // also reaches the bound. After a stop, nothing more is counted or given.
        if (m_arret || !compte(kCoutParagraphe))
            return;
        ++m_d.nbParagraphes;
        // Without a callback the paragraphs accumulate in d.paragraphes. With one, a false answer
        // is taken as a cancellation and stops the walk.
        if (!m_recoit)
            m_d.paragraphes.push_back(std::move(texte));
        else if (!m_recoit(texte))
            m_arret = m_d.annule = true;
    }
    bool arret() const { return m_arret; }
    bool depasse() const { return m_depasse; }
    int64_t budget() const { return m_budget; }

  private:
    ParagraphesDocument &m_d;
    const RecoitParagraphe &m_recoit;
    int64_t m_budget;
    int64_t m_produit = 0;
    bool m_arret = false;
    bool m_depasse = false;
};

// --- zip ---------------------------------------------------------------------------------

struct Archive {
    zip_t *zip = nullptr;
    // The archive is owned here and closed by zip_discard, which writes nothing back.
    ~Archive() {
        if (zip)
            zip_discard(zip);
    }
};

// The archive of a regular file; nullptr with `erreur` set otherwise.
zip_t *ouvreArchive(const std::string &chemin, std::string &erreur) {
    const int fd = openRegularForReading(chemin);
    if (fd < 0) {
        // The cause comes from errno as left by the failed open.
        erreur = causeOf(errno);
        return nullptr;
    }
    int code = 0;
    zip_t *zip = zip_fdopen(fd, ZIP_RDONLY, &code);
    // On success the zip_t owns the descriptor; only on failure is it closed here.
    if (zip == nullptr) {
        ::close(fd);
        zip_error_t e;
        // libzip's error code is turned into text through a temporary zip_error_t.
        zip_error_init_with_code(&e, code);
        erreur = zip_error_strerror(&e);
        zip_error_fini(&e);
    }
    return zip;
}

// Reads one member of the archive; false with `erreur` set when it is missing or too large.
bool litMembre(zip_t *zip, const char *nom, std::string &contenu, std::string &erreur,
               zip_uint64_t maximum = kTailleXmlMax) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip, nom, 0, &st) != 0) {
        erreur = std::string("il ne contient pas ") + nom;
        return false;
    }
    // The declared size is checked before anything is inflated; the read loop checks again against
    // the bytes actually produced, in case the header understates them.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maximum) {
        erreur = std::string(nom) + " est trop grand (plus de " +
                 enMio(static_cast<int64_t>(maximum)) + ")";
        return false;
    }
    zip_file_t *f = zip_fopen(zip, nom, 0);
    if (f == nullptr) {
        erreur = std::string(nom) + " ne peut être lu : " + zip_strerror(zip);
        return false;
    }
    contenu.clear();
    char tampon[65536];
    zip_int64_t n;
    // The member is read in 64 KiB chunks, so contenu can pass `maximum` by at most one chunk
    // before it is refused.
    while ((n = zip_fread(f, tampon, sizeof tampon)) > 0) {
        contenu.append(tampon, static_cast<size_t>(n));
        if (contenu.size() > maximum) {
            zip_fclose(f);
            erreur = std::string(nom) + " est trop grand (plus de " +
                     enMio(static_cast<int64_t>(maximum)) + ")";
            return false;
        }
    }
    // zip_fread gives 0 at the end and a negative value on error: only a clean end counts as read.
    const bool ok = n == 0;
    if (!ok)
        erreur = std::string(nom) + " ne peut être lu : " + zip_file_strerror(f);
    zip_fclose(f);
    return ok;
}

void silence(void *, const char *, ...) {}

void initialiseXml() {
    static std::once_flag fait;
    // The parser is initialised once per process, while the silent handler is installed on every
    // call.
    std::call_once(fait, [] { xmlInitParser(); });
    // Nothing libxml2 says reaches the terminal; the reader's errors are collected.
    xmlSetGenericErrorFunc(nullptr, silence);
}

// The main part named by the package relationships, word/document.xml by default.
std::string partiePrincipaleWord(zip_t *zip) {
    std::string rels, erreur;
    // The relationships file is capped at 1 MiB, and any failure to read or parse it falls back to
    // word/document.xml.
    if (!litMembre(zip, "_rels/.rels", rels, erreur, zip_uint64_t{1} << 20))
        return "word/document.xml";
    initialiseXml();
    xmlTextReaderPtr r =
        xmlReaderForMemory(rels.data(), static_cast<int>(rels.size()), "rels", nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::string cible;
    if (r == nullptr)
        return "word/document.xml";
    // The walk stops at the first relationship whose Type ends in "/officeDocument". Its Target,
    // with one leading '/' removed, is the member name: "/word/main.xml" gives "word/main.xml".
    while (cible.empty() && xmlTextReaderRead(r) == 1) {
        if (xmlTextReaderNodeType(r) != XML_READER_TYPE_ELEMENT)
            continue;
        xmlChar *type = xmlTextReaderGetAttribute(r, X("Type"));
        xmlChar *target = xmlTextReaderGetAttribute(r, X("Target"));
        if (type && target) {
            const std::string t(reinterpret_cast<const char *>(type));
            const std::string suffixe = "/officeDocument";
            if (t.size() >= suffixe.size() &&
                t.compare(t.size() - suffixe.size(), suffixe.size(), suffixe) == 0) {
                cible = reinterpret_cast<const char *>(target);
                if (!cible.empty() && cible.front() == '/')
                    cible.erase(0, 1);
            }
        }
        // Both attributes are freed for every element, whether or not they matched.
        xmlFree(type);
        xmlFree(target);
    }
    xmlFreeTextReader(r);
    return cible.empty() ? "word/document.xml" : cible;
}

// The format of an archive by its members, Aucun when it is neither.
FormatDocument formatArchive(zip_t *zip) {
    std::string mime, erreur;
    // mimetype is read with a 256-byte cap; "application/vnd.oasis.opendocument.text-template" is
    // not taken, because the character after the prefix is '-'.
    if (litMembre(zip, "mimetype", mime, erreur, 256) && mime.rfind(kMimeOdt, 0) == 0 &&
        (mime.size() == kMimeOdt.size() ||
         std::isspace(static_cast<unsigned char>(mime[kMimeOdt.size()]))))
        return FormatDocument::Odt;
    // Failing ODT, an archive holding word/document.xml or [Content_Types].xml is taken as Docx.
    if (zip_name_locate(zip, "word/document.xml", 0) >= 0 ||
        zip_name_locate(zip, "[Content_Types].xml", 0) >= 0)
        return FormatDocument::Docx;
    return FormatDocument::Aucun;
}

ParagraphesDocument litArchive(const std::string &chemin, FormatDocument format,
                               const RecoitParagraphe &recoit, const Annulation *annulation) {
    std::string erreur;
    Archive a;
    a.zip = ouvreArchive(chemin, erreur);
    if (a.zip == nullptr)
        return echec("le document " + chemin + " ne peut être lu : " + erreur);
    const std::string partie =
        format == FormatDocument::Docx ? partiePrincipaleWord(a.zip) : "content.xml";
    std::string xml;
    if (!litMembre(a.zip, partie.c_str(), xml, erreur))
        return echec("le document " + chemin + " ne peut être lu : " + erreur);
    // Cancellation is checked once, after the member is read; during the XML walk, only the
    // callback can stop it.
    if (Annulee(annulation)) {
        ParagraphesDocument d;
        d.annule = true;
        return d;
    }
    return format == FormatDocument::Docx ? ParagraphesWordXml(xml, chemin, recoit)
                                          : ParagraphesOdt(xml, chemin, recoit);
}

// --- XML ---------------------------------------------------------------------------------

bool est(xmlTextReaderPtr r, const char *ns, const char *local) {
    const xmlChar *u = xmlTextReaderConstNamespaceUri(r);
    const xmlChar *l = xmlTextReaderConstLocalName(r);
    // A node without a namespace never matches.
    return u && l && std::strcmp(reinterpret_cast<const char *>(u), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char *>(l), local) == 0;
}

// The first error the reader met, with its line.
void noteErreur(void *arg, const char *message, xmlParserSeverities, xmlTextReaderLocatorPtr ou) {
    auto *erreur = static_cast<std::string *>(arg);
    // Only the first message is kept; trailing line ends and blanks are removed, giving for
    // instance "ligne 12 : ...".
    if (!erreur->empty() || message == nullptr)
        return;
    std::string m = message;
    while (!m.empty() && (m.back() == '\n' || m.back() == ' '))
        m.pop_back();
    *erreur = "ligne " + std::to_string(xmlTextReaderLocatorLineNumber(ou)) + " : " + m;
}

// Walks the XML; `element` gets each element start (vide: it has no end) and returns
// whether to skip its content, `fin` each element end, `texte` each text. Stops when
// `emission` says so. False when the XML is malformed (`erreur`: where and why).
template <class Element, class Fin, class Texte>
bool parcours(std::string_view xml, const Emission &emission, std::string &erreur, Element element,
              Fin fin, Texte texte) {
    initialiseXml();
    // The size is checked before the cast to int that xmlReaderForMemory needs; 1 GiB fits in an
    // int.
    if (xml.size() > kTailleXmlMax) {
        erreur = "plus de " + enMio(kTailleXmlMax);
        return false;
    }
    // Text nodes may exceed libxml2's 10 MB default: the part's own bound holds instead.
    xmlTextReaderPtr r =
        xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), "document", nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                               XML_PARSE_NOCDATA | XML_PARSE_HUGE);
    // When the reader cannot be created, erreur stays empty and conclut reports malformed XML
    // without detail.
    if (r == nullptr)
        return false;
    xmlTextReaderSetErrorHandler(r, noteErreur, &erreur);
    int ret = xmlTextReaderRead(r);
    // The loop ends on ret 0 (end of input), on -1 (an error), or when Emission stops.
    while (ret == 1 && !emission.arret()) {
        switch (xmlTextReaderNodeType(r)) {
        case XML_READER_TYPE_ELEMENT: {
            const bool vide = xmlTextReaderIsEmptyElement(r) == 1;
            // A skipped non-empty element is passed over whole by xmlTextReaderNext, so `fin`
            // never sees its end. An empty element gets no end node, so when it is kept, `fin` is
            // called at once.
            if (element(r, vide)) {
                ret = vide ? xmlTextReaderRead(r) : xmlTextReaderNext(r);
                continue;
            }
            if (vide)
                fin(r);
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            fin(r);
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            if (const xmlChar *v = xmlTextReaderConstValue(r))
                texte(reinterpret_cast<const char *>(v));
            break;
        default:
            break;
        }
        ret = xmlTextReaderRead(r);
    }
    xmlFreeTextReader(r);
    // A stop by Emission counts as read, so conclut then reports the overflow or returns the
    // paragraphs given before a cancellation.
    return ret == 0 || emission.arret();
}

// The result once the XML is read: malformed, too large a text, or the paragraphs.
ParagraphesDocument conclut(ParagraphesDocument &&d, bool lu, const Emission &emission,
                            const std::string &erreur, std::string_view xml,
                            const std::string &nom) {
    // The overflow is checked first, because a stop on the bound also comes back with lu true.
    if (emission.depasse())
        return echec("le document " + nom + " donnerait plus de " + enMio(emission.budget()) +
                     " de texte pour " + enMio(static_cast<int64_t>(xml.size())) +
                     " de XML (blancs ou paragraphes vides répétés) : il est refusé");
    if (!lu)
        return echec("le document " + nom + " ne peut être lu : son XML est malformé" +
                     (erreur.empty() ? std::string() : " (" + erreur + ")"));
    // A cancellation passes through as d.annule, with ok still true.
    return std::move(d);
}

// For example, a 100 000-byte part allows 2 × 100 000 + 1 048 576 = 1 248 576 bytes of text and
// paragraph costs.
int64_t budgetXml(std::string_view xml) { return 2 * static_cast<int64_t>(xml.size()) + (1 << 20); }

} // namespace

ParagraphesDocument ParagraphesWordXml(std::string_view xml, const std::string &nom,
                                       const RecoitParagraphe &recoit) {
    ParagraphesDocument d;
    Emission emission(d, recoit, budgetXml(xml));
    // Works as a stack: a w:p nested in a text box opens a new entry and is emitted at its own
    // end, so the inner paragraph comes before the outer one.
    std::vector<std::string> ouverts; // paragraphs inside paragraphs (text boxes)
    // These are counters rather than flags, so nested runs and texts are balanced by their ends.
    int dansRun = 0, dansTexte = 0;
    auto element = [&](xmlTextReaderPtr r, bool vide) {
        const xmlChar *u = xmlTextReaderConstNamespaceUri(r);
        // The fallback of alternate content repeats its choice.
        if (est(r, kNsCompat, "Fallback"))
            return true;
        if (u == nullptr || std::strcmp(reinterpret_cast<const char *>(u), kNsWord) != 0)
            return false;
        const char *l = reinterpret_cast<const char *>(xmlTextReaderConstLocalName(r));
        if (std::strcmp(l, "p") == 0) {
            ouverts.emplace_back();
        } else if (std::strcmp(l, "r") == 0) {
            ++dansRun;
        } else if (std::strcmp(l, "t") == 0) {
            ++dansTexte;
        } else if (dansRun > 0 && !ouverts.empty()) {
            if (std::strcmp(l, "tab") == 0 || std::strcmp(l, "ptab") == 0)
                ouverts.back() += '\t';
            else if (std::strcmp(l, "br") == 0 || std::strcmp(l, "cr") == 0)
                ouverts.back() += ' ';
            else if (std::strcmp(l, "noBreakHyphen") == 0)
                ouverts.back() += '-';
        }
        (void)vide;
        return false;
    };
    auto fin = [&](xmlTextReaderPtr r) {
        const xmlChar *u = xmlTextReaderConstNamespaceUri(r);
        if (u == nullptr || std::strcmp(reinterpret_cast<const char *>(u), kNsWord) != 0)
            return;
        const char *l = reinterpret_cast<const char *>(xmlTextReaderConstLocalName(r));
        // An end of w:p with no paragraph open is ignored.
        if (std::strcmp(l, "p") == 0 && !ouverts.empty()) {
            std::string p = std::move(ouverts.back());
            ouverts.pop_back();
            emission.paragraphe(std::move(p));
        } else if (std::strcmp(l, "r") == 0 && dansRun > 0) {
            --dansRun;
        } else if (std::strcmp(l, "t") == 0 && dansTexte > 0) {
            --dansTexte;
        }
    };
    auto texte = [&](const char *v) {
        // Only text inside w:t within a paragraph is kept and counted; text of other
        // WordprocessingML elements, such as instrText, is dropped.
        if (dansTexte > 0 && !ouverts.empty()) {
            ouverts.back() += v;
            emission.compte(std::strlen(v));
        }
    };
    std::string erreur;
    const bool lu = parcours(xml, emission, erreur, element, fin, texte);
    return conclut(std::move(d), lu, emission, erreur, xml, nom);
}

ParagraphesDocument ParagraphesOdt(std::string_view xml, const std::string &nom,
                                   const RecoitParagraphe &recoit) {
    ParagraphesDocument d;
    Emission emission(d, recoit, budgetXml(xml));
    // blancReplie starts true, so white space at the start of a paragraph is dropped.
    struct Ouvert {
        std::string texte;
        bool blancReplie = true; // the last character is collapsed white space (or none yet)
    };
    std::vector<Ouvert> ouverts;
    auto ajouteBlanc = [&](char c, int n) {
        // Blanks from elements are written as they are and clear blancReplie, so white space in
        // the text that follows can still add one collapsed blank.
        ouverts.back().texte.append(static_cast<size_t>(n), c);
        ouverts.back().blancReplie = false;
        emission.compte(static_cast<size_t>(n));
    };
    auto element = [&](xmlTextReaderPtr r, bool) {
        // Notes, comments and the record of deleted text are not part of the running text.
        if (est(r, kNsTexte, "note") || est(r, kNsTexte, "tracked-changes") ||
            est(r, kNsOffice, "annotation"))
            return true;
        if (est(r, kNsTexte, "p") || est(r, kNsTexte, "h")) {
            ouverts.emplace_back();
        } else if (!ouverts.empty()) {
            if (est(r, kNsTexte, "s")) {
                // A run of blanks is one separator to the segmentation: its length is bounded.
                int n = 1;
                if (xmlChar *c = xmlTextReaderGetAttributeNs(r, X("c"), X(kNsTexte))) {
                    // text:c is read with atoi and clamped to [1, kBlancsMax]: "5" gives five
                    // blanks, while an unparsable or negative value gives one.
                    n = std::clamp(std::atoi(reinterpret_cast<const char *>(c)), 1, kBlancsMax);
                    xmlFree(c);
                }
                ajouteBlanc(' ', n);
            } else if (est(r, kNsTexte, "tab")) {
                ajouteBlanc('\t', 1);
            } else if (est(r, kNsTexte, "line-break")) {
                ajouteBlanc(' ', 1);
            }
        }
        return false;
    };
    auto fin = [&](xmlTextReaderPtr r) {
        // Only a trailing collapsed blank is removed: text "a b " gives "a b", while a final
        // text:s keeps its blanks because it cleared blancReplie.
        if ((est(r, kNsTexte, "p") || est(r, kNsTexte, "h")) && !ouverts.empty()) {
            std::string t = std::move(ouverts.back().texte);
            if (ouverts.back().blancReplie && !t.empty() && t.back() == ' ')
                t.pop_back();
            ouverts.pop_back();
            emission.paragraphe(std::move(t));
        }
    };
    // White space in paragraph text collapses to one blank, none at the start.
    auto texte = [&](const char *v) {
        // Text outside any paragraph is ignored, and it is not counted either.
        if (ouverts.empty())
            return;
        Ouvert &o = ouverts.back();
        // The input length is counted before collapsing, so the bound applies to the XML text
        // rather than to what is kept.
        emission.compte(std::strlen(v));
        for (const char *p = v; *p; ++p) {
            const char c = *p;
            // At the start of a paragraph, the text "  un\n deux" gives "un deux".
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (!o.blancReplie) {
                    o.texte += ' ';
                    o.blancReplie = true;
                }
            } else {
                o.texte += c;
                o.blancReplie = false;
            }
        }
    };
    std::string erreur;
    const bool lu = parcours(xml, emission, erreur, element, fin, texte);
    return conclut(std::move(d), lu, emission, erreur, xml, nom);
}

FormatDocument FormatDocumentDe(std::string_view chemin) {
    const size_t barre = chemin.rfind('/');
    const size_t point = chemin.rfind('.');
    // The extension is taken after the last '.' only when that '.' follows the last '/', and
    // compared in lower case: "Note.DOCX" gives Docx, while "dir.odt/x" gives Aucun.
    if (point == std::string_view::npos || (barre != std::string_view::npos && point < barre))
        return FormatDocument::Aucun;
    std::string ext(chemin.substr(point + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "doc")
        return FormatDocument::Doc;
    if (ext == "docx")
        return FormatDocument::Docx;
    if (ext == "odt")
        return FormatDocument::Odt;
    return FormatDocument::Aucun;
}

FormatDocument FormatDocumentDuFichier(const std::string &chemin) {
    // The Word signature is tested first, then the zip signature "PK\3\4" with the archive's
    // members; the name decides last, and alone when the file cannot be opened.
    const FormatDocument parNom = FormatDocumentDe(chemin);
    const int fd = openRegularForReading(chemin);
    if (fd < 0)
        return parNom;
    char tete[4] = {};
    // A file shorter than four bytes is not taken as a zip.
    const bool zip = ::read(fd, tete, sizeof tete) == 4 && std::memcmp(tete, "PK\3\4", 4) == 0;
    ::close(fd);
    if (SignatureWord(chemin))
        return FormatDocument::Doc;
    if (!zip)
        return parNom;
    std::string erreur;
    Archive a;
    a.zip = ouvreArchive(chemin, erreur);
    const FormatDocument f = a.zip ? formatArchive(a.zip) : FormatDocument::Aucun;
    // An archive that cannot be opened, or that is neither format, falls back to the name.
    return f != FormatDocument::Aucun ? f : parNom;
}

ParagraphesDocument LitParagraphes(const std::string &chemin, const RecoitParagraphe &recoit,
                                   const Annulation *annulation) {
    const FormatDocument f = FormatDocumentDuFichier(chemin);
    if (f == FormatDocument::Aucun)
        return echec("le fichier " + chemin + " n'est pas un document .doc, .docx ou .odt");
    // The format test fell back to the name when the file could not be opened, so opening again
    // here gives the real cause.
    const int fd = openRegularForReading(chemin);
    if (fd < 0)
        return echec("le document " + chemin + " ne peut être lu : " + causeOf(errno));
    ::close(fd);
    if (f != FormatDocument::Doc)
        return litArchive(chemin, f, recoit, annulation);
    // The converter runs with default limits. Its ok, annule and message are copied over, and each
    // of its lines becomes a paragraph.
    const TexteDoc t = ConvertitDoc(chemin, ConvertisseursDoc(), {}, annulation);
    ParagraphesDocument d;
    d.ok = t.ok;
    d.annule = t.annule;
    d.message = t.message;
    // The budget is unbounded here: only the converter's own output limit bounds a .doc.
    Emission emission(d, recoit, INT64_MAX);
    for (const std::string &ligne : t.lignes) {
        // Each line is copied, because the converter's result is const and paragraphe consumes its
        // text.
        emission.paragraphe(std::string(ligne));
        if (emission.arret())
            break;
    }
    return d;
}

ParagraphesDocument LitParagraphes(const std::string &chemin, const Annulation *annulation) {
    // Without a callback, the paragraphs are collected in d.paragraphes.
    return LitParagraphes(chemin, RecoitParagraphe{}, annulation);
}

void AjouteParagrapheCp1252(std::string_view paragraphe, ConvertisseurCp1252 &conv,
                            std::string &sortie) {
    // Only the text appended now is scanned, so chevrons already in `sortie`, such as a marker
    // "<p=1>", are kept.
    const size_t debut = sortie.size();
    conv.Ajoute(paragraphe, sortie);
    // Termine is called after every paragraph, while the converter's counts keep accumulating
    // across calls for the caller to read.
    conv.Termine(sortie);
    for (size_t i = debut; i < sortie.size(); ++i) {
        if (sortie[i] == '<')
            sortie[i] = kChevronOuvrant;
        else if (sortie[i] == '>')
            sortie[i] = kChevronFermant;
    }
}

} // namespace morvix
