// morvix-cli commands on texts and bases: verify, segment, info, dico.
#include "CliCommand.h"

#include "base/charg1.h"
#include "segmentation/SegmPrinc.h"
#include "segmentation/VerifCles.h"
#include "util/EntreeTexte.h"
#include "util/Provisoires.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace morvix::cli {

namespace {

// Indexed by the code ChargeBase returns in chargeBase. Entry 0 is empty, and the last entry
// carries its own ':' after "Erreur".
const char *const kChargeMessages[] = {
    "", "de lecture du fichier de paramètres", "de lecture du dictionnaire numérisé",
    "de lecture du texte numérisé", ": Allocation mémoire impossible"};

// Shared by segment and info so that both print the same name-tab-value lines; the base name goes
// through outText.
void printCounts(const std::string &baseName, int32_t nbocc, int32_t nbform, int32_t fmax,
                 int32_t nhap, int32_t nbitem, int32_t nbart, int32_t nbponct, int32_t nbcle,
                 int32_t nbctnu) {
    std::cout << "base\t" << outText(baseName) << "\noccurrences\t" << nbocc << "\nformes\t"
              << nbform << "\nfrequence maximale\t" << fmax << "\nhapax\t" << nhap << "\nitems\t"
              << nbitem << "\narticles\t" << nbart << "\nponctuations\t" << nbponct
              << "\ntypes de cles\t" << nbcle << "\ncontenus de cles\t" << nbctnu << '\n';
}

// Trace problems are only warnings: they are printed but change no exit status.
void warnTrace(const std::string &failure) {
    if (!failure.empty())
        std::cerr << "morvix-cli: avertissement : " << failure << '\n';
}

// The text a command reads: a file as it is, or "-" (standard input), a pipe or a FIFO
// copied once, within `limite`, into a temporary file of the current folder, since the
// verification and the segmentation each read the text; a named device is refused.
class TexteEntree {
  public:
    // Only a copy made by prepare is deleted and forgotten; a file used in place is never touched.
    ~TexteEntree() {
        if (!m_copy.empty()) {
            ::unlink(m_copy.c_str());
            OublieProvisoire(m_copy);
        }
    }
    // False after printing why (exit status in `rc`).
    bool prepare(const std::string &path, const std::string &copyName, int64_t limite, int &rc) {
        struct stat st {};
        // stat is skipped for "-", and a failing stat is not treated as an error at this point.
        if (path != "-" && ::stat(path.c_str(), &st) != 0) {
            m_path = path; // reported by the verification
            return true;
        }
        // The checks run in order: a folder is refused, a regular file is used in place, and
        // anything that is not a FIFO is refused. Only "-" and FIFOs go on to be copied.
        if (path != "-" && S_ISDIR(st.st_mode)) {
            rc = fail(kExitInput, "le texte " + path + " est un dossier");
            return false;
        }
        if (path != "-" && S_ISREG(st.st_mode)) {
            m_path = path;
            return true;
        }
        if (path != "-" && !S_ISFIFO(st.st_mode)) {
            rc = fail(kExitInput, "le texte " + path +
                                      " n'est pas un fichier ordinaire (périphérique ou "
                                      "socket) : il n'est pas lu");
            return false;
        }
        // O_NONBLOCK lets the open of a FIFO return without waiting for a writer; O_CLOEXEC keeps
        // the descriptor out of child processes.
        const int in =
            path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (in < 0) {
            rc = fail(kExitInput,
                      "le fichier " + path + " ne peut être ouvert (" + causeOf(errno) + ")");
            return false;
        }
        // The temporary is named from copyName with ".texte" added, and m_copy holds its name for
        // the destructor to remove.
        const int out = CreeProvisoire(copyName + ".texte", m_copy);
        std::string error;
        bool ok = out >= 0;
        if (!ok)
            error = "le texte " + path + " ne peut être copié dans le dossier courant (" +
                    causeOf(errno) + ")";
        else
            ok = CopieBornee(in, out, limite, path, error);
        // Both descriptors are closed before any failure is reported; standard input itself is
        // left open.
        if (out >= 0)
            ::close(out);
        if (in > STDIN_FILENO)
            ::close(in);
        if (!ok) {
            rc = fail(kExitInput, error);
            return false;
        }
        // From here on path() names the copy, which is how callers tell that the text was copied.
        m_path = m_copy;
        return true;
    }
    const std::string &path() const { return m_path; }

  private:
    std::string m_copy; // removed when the command ends
    std::string m_path;
};

// Why a text that is the trace log is refused.
std::string texteEstJournal(const std::string &shown) {
    return "le texte " + shown +
           " est le journal atrace.txt que la vérification écrit : renommez-le ou changez de "
           "dossier";
}

// The verification of `path` with its report kept; false after printing why the text
// could not be verified. A text `copied` from a pipe is named `shown` in the trace.
bool verifie(const std::string &shown, const std::string &path, bool copied, std::string &report,
             int32_t &errors, std::string &traceFailure, int &rc) {
    Trace trace;
    // Capturing into report lets the caller print the report itself.
    trace.capture(&report);
    // The shown name is passed only for a copy, so the trace names what the user gave rather than
    // the temporary file.
    errors = VerifCles(path, trace, copied ? shown : std::string());
    traceFailure = trace.failure();
    // Only a text that is the trace log itself stops here. Every other count, kVerifTexteNonOuvert
    // included, is left to the caller.
    if (errors == kVerifTexteEstJournal) {
        rc = fail(kExitInput, texteEstJournal(shown));
        return false;
    }
    return true;
}

int verify(const std::vector<std::string> &argv) {
    CliArgs args;
    if (!parseOrUsage("verify", argv, {"--limite-entree"}, {}, 1, 1, args))
        return kExitUsage;
    // shown is what the user typed, "-" included. It is kept for messages, while text.path() may
    // name a copy.
    const std::string &shown = args.positionals()[0];
    int64_t limite = 0;
    if (int rc = limiteEntree(args, limite); rc != kExitOk)
        return rc;
    int rc = kExitOk;
    TexteEntree text;
    std::string report, traceFailure;
    int32_t errors = 0;
    // The copy is named "stdin.texte" whatever the input. verifie runs only if prepare succeeded,
    // and either failure leaves its status in rc.
    if (!text.prepare(shown, "stdin", limite, rc) ||
        !verifie(shown, text.path(), text.path() != shown, report, errors, traceFailure, rc))
        return rc;
    // The report of this run, whether or not the trace could be written.
    std::cout << outText(report) << '\n';
    // After the report is printed, the checks run in this order: an unopened text, a trace
    // failure, then tag errors. Each is an input error.
    if (errors == kVerifTexteNonOuvert)
        return fail(kExitInput, "le fichier " + shown + " ne peut être ouvert");
    if (!traceFailure.empty())
        return fail(kExitInput, traceFailure);
    if (errors > 0)
        return fail(kExitInput, std::to_string(errors) + " erreur(s) dans les clés");
    return kExitOk;
}

int segment(const std::vector<std::string> &argv) {
    CliArgs args;
    // The corpus readers' reading options are accepted alongside segment's own options.
    std::set<std::string> valued = {"--delims", "--maxart", "--nom"};
    valued.insert(kOptionsLectureValeur.begin(), kOptionsLectureValeur.end());
    if (!parseOrUsage("segment", argv, valued, kOptionsLectureDrapeau, 1, 1, args))
        return kExitUsage;
    int64_t limite = 0;
    if (int rc = limiteEntree(args, limite); rc != kExitOk)
        return rc;
    std::string error;
    int64_t maxart = 0;
    // The range is 1 to kMaxartLimite. When the option is absent, kMaxartDefaut is used and may be
    // raised once below.
    if (!args.intValue("--maxart", kMaxartDefaut, maxart, error, 1, kMaxartLimite))
        return fail(kExitUsage, error);
    std::string delims = kDelimiteursDefaut;
    if (auto d = args.value("--delims"))
        delims = inText(*d);
    const std::string &shown = args.positionals()[0];
    const std::string nom = args.value("--nom") ? inText(*args.value("--nom")) : std::string();
    // Standard input has no file name to build the base name from, hence the need for --nom.
    if (shown == "-" && nom.empty())
        return fail(kExitUsage, "un texte lu sur l'entrée standard (-) demande --nom NOM");
    // The name is checked in its Windows-1252 form, but the message repeats it as typed.
    if (!nom.empty())
        if (std::string why = baseNameProblem(nom); !why.empty())
            return fail(kExitUsage, "--nom " + *args.value("--nom") + " : " + why);
    int rc = kExitOk;
    TexteEntree text;
    // The temporary copy is named after NOM, or after TraitPath(shown) when no NOM is given.
    if (!text.prepare(shown, nom.empty() ? TraitPath(shown) : nom, limite, rc))
        return rc;
    // A text copied from a pipe is named after what was given, not after its copy.
    const bool copied = text.path() != shown;
    std::string path;
    // path may name a Windows-1252 copy of a UTF-8 text, a document or a corpus rather than the
    // text itself.
    if (rc = prepareTexteEntree(text.path(), args, path); rc != kExitOk)
        return rc;
    SegmOptions options;
    options.maxart = static_cast<int32_t>(maxart);
    // An explicit NOM wins. A copy without NOM is named from shown, and a file read in place gets
    // an empty name here.
    options.nomBase = nom.empty() && copied ? TraitPath(shown) : nom;
    if (copied)
        options.nomTexte = shown;
    // The tags are verified in the segmentation's own pass over the text.
    const SegmVerifiee v = VerifEtSegmPrinc(path, delims, options);
    // Tag errors are checked before the segmentation result: the trace-log case first, then an
    // unopened text, then any positive error count.
    if (v.erreursCles == kVerifTexteEstJournal)
        return fail(kExitInput, texteEstJournal(shown));
    if (v.erreursCles == kVerifTexteNonOuvert)
        return fail(kExitInput, "le fichier " + shown + " ne peut être ouvert");
    if (v.erreursCles > 0)
        return fail(kExitInput, "Problème dans les clefs. Consultez atrace.txt (" +
                                    std::to_string(v.erreursCles) + " erreur(s))");
    SegmResult r = v.segm;
    // The first run's trace error is kept because the retry below replaces r; it is still reported
    // if the retry has none.
    const std::string traceFailure = r.traceErreur;
    // The default limit is a guess: a text over it is segmented again, once, with the limit
    // the desktop program would propose. An explicit --maxart is kept.
    const bool limitReached = r.code == SegmCode::TropDArticles || r.code == SegmCode::ZonePleine;
    // Only the default limit is retried, and at most once. A run with an explicit --maxart that
    // hits the limit is reported as it is.
    if (limitReached && !args.value("--maxart")) {
        const int32_t proposed = LimiteProposee(options.maxart, r.nbart);
        // A proposal that is not larger than the current limit skips the retry and leads to the
        // error messages below.
        if (proposed > options.maxart) {
            std::cerr << "morvix-cli: le texte dépasse la limite de " << options.maxart
                      << " articles : nouvelle segmentation avec --maxart " << proposed << '\n';
            options.maxart = proposed;
            // maxart follows the retried limit so that the messages below quote the limit actually
            // used.
            maxart = proposed;
            // The retry calls SegmPrinc alone, since the tags have already passed verification in
            // the first run.
            r = SegmPrinc(path, delims, options);
        }
    }
    warnTrace(r.traceErreur.empty() ? traceFailure : r.traceErreur);
    // Example: if the default limit was raised once and is still exceeded, the message quotes the
    // raised value and asks for a larger --maxart.
    if (r.code == SegmCode::TropDArticles)
        return fail(kExitInput, "le texte compte plus de " + std::to_string(maxart) +
                                    " articles distincts : augmentez --maxart (MAXART)");
    if (r.code == SegmCode::ZonePleine)
        return fail(kExitInput, "les graphies du texte dépassent la zone de 40 × " +
                                    std::to_string(maxart) +
                                    " octets : augmentez --maxart (MAXART)");
    // Any other failure prints the segmentation's own message.
    if (!r.ok())
        return fail(kExitInput, r.message);
    printCounts(r.baseName, r.nbocc, r.nbf, r.fmax, r.nhap, r.nbitem, r.nbart, r.nbartponct,
                r.nbcle, r.nbctnu);
    return kExitOk;
}

// Returns null after chargeBase has printed why loading failed.
std::unique_ptr<charg1> load(const std::string &path) {
    auto base = std::make_unique<charg1>();
    return chargeBase(*base, path) ? std::move(base) : nullptr;
}

int info(const std::vector<std::string> &argv) {
    CliArgs args;
    if (!parseOrUsage("info", argv, {}, {}, 1, 1, args))
        return kExitUsage;
    auto b = load(args.positionals()[0]);
    if (!b)
        return kExitInput;
    printCounts(b->NomBase(), b->Nbocc(), b->Nbform(), b->Fmax(), b->Nhap(), b->Nbitem(),
                b->Nbart(), b->Nbartponct(), b->Nbcle(), b->Nbctnu());
    std::cout << "lignes\t" << b->NbLignes() << '\n';
    return kExitOk;
}

int dico(const std::vector<std::string> &argv) {
    CliArgs args;
    if (!parseOrUsage("dico", argv, {}, {"--alpha"}, 1, 1, args))
        return kExitUsage;
    auto b = load(args.positionals()[0]);
    if (!b)
        return kExitInput;
    // One entry per article code from 0 to Nbart-1, left in code order when --alpha is absent.
    std::vector<int32_t> order(static_cast<size_t>(b->Nbart()));
    std::iota(order.begin(), order.end(), 0);
    // --alpha reorders by Lexg, the same value that the rang column prints.
    if (args.has("--alpha"))
        std::sort(order.begin(), order.end(),
                  [&](int32_t x, int32_t y) { return b->Lexg(x) < b->Lexg(y); });
    std::cout << "code\tgraphie\tfrequence\trang\n";
    for (int32_t code : order)
        std::cout << code << '\t' << outText(b->RetourneGraphie(code, false)) << '\t'
                  << b->RetourneFrq(code) << '\t' << b->Lexg(code) << '\n';
    return kExitOk;
}

} // namespace

// Defined outside the anonymous namespace because other command files, such as the afc command,
// call it through CliCommand.h.
bool chargeBase(charg1 &base, const std::string &path) {
    int rc = base.ChargeBase(path);
    // Trace warnings are printed whether or not loading succeeds.
    warnTrace(base.ErreurTrace());
    if (rc == kChargeOk)
        return true;
    // Any code other than kChargeOk picks its message from kChargeMessages by its value.
    fail(kExitInput, std::string("Erreur ") + kChargeMessages[rc] + " : " + base.Erreur());
    return false;
}

namespace {

// Each registration runs during static initialization and appends its command to commands(), in
// the order the objects are constructed.
const CommandRegistration kVerify({"verify", "verify TEXT [--limite-entree TAILLE]",
                                   "vérifie les balises <clé=valeur> du texte (atrace.txt) ; "
                                   "TEXT - lit l'entrée standard (au plus TAILLE octets lus "
                                   "sur un tube, 2G par défaut)",
                                   verify});
const CommandRegistration kSegment({"segment",
                                    "segment TEXT [--delims STRING] [--maxart N] [--nom NOM] "
                                    "[--encoding-entree auto|utf8|cp1252] [--format-entree "
                                    "texte|etoile|tei|pdf|tableau] [--limite-entree TAILLE] "
                                    "[OPTIONS DE LECTURE]",
                                    "vérifie puis segmente le texte en une base .par/.dic/.num "
                                    "dans le dossier courant, nommée d'après le texte ou NOM "
                                    "(TEXT - lit l'entrée standard et demande --nom, au plus "
                                    "TAILLE octets, 2G par défaut ; un texte UTF-8, UTF-16 ou "
                                    "UTF-32, un document reconnu à son contenu ou un corpus "
                                    "étoilé, TEI, PDF ou CSV est d'abord copié en Windows-1252 : "
                                    "NOM.cp1252.txt ; options de lecture : voir corpus)",
                                    segment});
const CommandRegistration kInfo({"info", "info BASE.par",
                                 "caractéristiques lexicométriques principales de la base", info});
const CommandRegistration kDico({"dico", "dico BASE.par [--alpha]",
                                 "dictionnaire : code, graphie, fréquence, rang alphabétique "
                                 "(ordre lexicométrique, ou alphabétique avec --alpha)",
                                 dico});

} // namespace

} // namespace morvix::cli
