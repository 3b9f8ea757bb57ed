#include "segmentation/SegmPrinc.h"

#include "base/IndexOccurrences.h"
#include "segmentation/ArticleTable.h"
#include "segmentation/ChunkScanner.h"
#include "segmentation/CodesNum.h"
#include "segmentation/KeysAhead.h"
#include "segmentation/LineEnds.h"
#include "segmentation/OrdreAlphabetique.h"
#include "segmentation/VerifCles.h"
#include "util/ParallelRun.h"
#include "util/SafeFiles.h"
#include "util/TempFile.h"
#include "util/TextWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace morvix {

namespace {

using segm::Article;
using segm::ArticleTable;
using segm::ChunkScanner;
using segm::kBaseDelim;
using segm::kCodeFinLigne;
using segm::kLimd;
using segm::ScanStatus;

// Below this many bytes per chunk a parallel scan gains less than it costs.
constexpr int64_t kMinChunk = int64_t{2} << 20;
// The dictionary is written by blocks of this many bytes.
constexpr size_t kDicBlock = size_t{256} << 10;
// Items are 32-bit counts and the n-th line end loads as Limd + 2 + n.
constexpr int64_t kMaxItems = int64_t{INT32_MAX} - kLimd - 2;

// Sorts numbers whose low halves rise already by their high halves, keeping that order among
// equal high halves: the order of a full sort, by a radix sort.
void sortByHigh32(std::vector<uint64_t> &keys) {
    constexpr int kBits = 11;
    std::vector<uint64_t> other(keys.size());
    for (int shift = 32; shift < 64; shift += kBits) {
        std::vector<size_t> starts(size_t{1} << kBits, 0);
        for (uint64_t k : keys)
            ++starts[(k >> shift) & (starts.size() - 1)];
        if (std::find(starts.begin(), starts.end(), keys.size()) != starts.end())
            continue; // one digit for all
        size_t at = 0;
        for (size_t &s : starts)
            at += std::exchange(s, at);
        for (uint64_t k : keys)
            other[starts[(k >> shift) & (starts.size() - 1)]++] = k;
        keys.swap(other);
    }
}

// The segmentation's trace: while the verification's report is still to come, its own
// messages are kept back, in order, to follow that report.
class HeldTrace {
  public:
    explicit HeldTrace(std::string path) : m_trace(std::move(path)) {}

    Trace &trace() { return m_trace; }
    const std::string &failure() const { return m_trace.failure(); }
    void append(const char *formatUtf8, ...) __attribute__((format(printf, 2, 3)));
    void defer() { m_deferring = true; }
    // Ends defer() and returns the messages kept, for appendText() or to be dropped.
    std::string endDefer() {
        m_deferring = false;
        return std::exchange(m_kept, {});
    }
    void appendText(const std::string &text) {
        if (!text.empty())
            m_trace.append("%s", text.c_str());
    }

  private:
    Trace m_trace;
    bool m_deferring = false;
    std::string m_kept;
};

void HeldTrace::append(const char *formatUtf8, ...) {
    const char *format = cp1252Literal(formatUtf8);
    va_list args;
    va_start(args, formatUtf8);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    if (m_deferring)
        m_kept += text;
    else
        appendText(text);
}

// One chunk of the text: its byte range, its scan and its scratch file of creation numbers.
struct Chunk {
    int64_t begin = 0;
    int64_t end = -1; // -1: to the end of the file
    TempFile scratch;
    std::unique_ptr<ChunkScanner> scanner;
    ScanStatus status = ScanStatus::Ok;
    std::vector<int32_t> toGlobal; // creation number in the merged table of each article
    int64_t firstItem = 0;
};

class Segmentation {
  public:
    // `verifier`: the tags are verified in the same pass (VerifEtSegmPrinc).
    Segmentation(const std::string &path, const std::string &delimiters, const SegmOptions &options,
                 bool verifier = false)
        : m_path(path), m_nom(options.nomTexte.empty() ? path : options.nomTexte),
          m_delimiters(delimiters), m_options(options), m_verifier(verifier),
          m_trace(options.tracePath) {}
    ~Segmentation() {
        if (m_text >= 0)
            ::close(m_text);
    }

    SegmResult run();
    // Errors found in the tags (or a VerifCles code) by a run with `verifier`.
    int32_t erreursCles() const { return m_erreursCles; }

  private:
    bool TraitPath();
    void AllocTab();
    bool SegmText();
    void TravDico();
    bool NumeDefT();
    bool EcriDicNum();
    bool EcriTexNum();
    bool EcriParam();
    void Desalloc();
    void EffaceTxn();

    bool fail(SegmCode code, std::string message) {
        m_result.code = code;
        m_result.message = std::move(message);
        return false;
    }
    // True, with the result set, when the run is to stop.
    bool cancelled() {
        if (!Annulee(m_options.annulation))
            return false;
        m_trace.append("\nSegmentation annulée\n");
        fail(SegmCode::Annule, "Segmentation annulée.");
        return true;
    }
    bool isOutput(const FileId &text) const;
    bool verifStart();
    bool verificationComplete() const;
    bool settleVerification();
    bool openText();
    std::vector<int64_t> planCuts(int64_t size);
    bool scanChunks(const std::vector<int64_t> &cuts);
    bool mergeChunks();
    bool scanFailure(const ChunkScanner &scanner, ScanStatus status, int64_t linesBefore);
    bool createTemp(TempFile &file, const std::string &target);
    bool finishTemp(TempFile &file, const std::string &target);

    std::string m_path;
    std::string m_nom; // the text's name in the trace and the messages
    std::string m_delimiters;
    SegmOptions m_options;
    bool m_verifier;
    int32_t m_erreursCles = 0;
    HeldTrace m_trace;
    SegmResult m_result;

    int m_text = -1;
    int64_t m_textSize = 0;
    bool m_verifPending = false; // tags verified in the scan, report not yet written
    segm::ScanSettings m_settings;
    int32_t m_maxart = kMaxartDefaut;
    std::vector<Chunk> m_chunks;
    segm::KeysAhead m_keysAhead;
    ArticleTable *m_table = nullptr; // the first chunk's, holding every article once merged
    std::vector<int32_t> m_list1;    // creation numbers in final order

    int64_t m_items = 0;
    int64_t m_occurrences = 0;
    int32_t m_nbf = 0, m_nhap = 0, m_nbcle = 0, m_nbctnu = 0, m_nbponct = 0, m_fmax = 0;
    std::string m_dic, m_num, m_par; // final names
    TempFile m_dicFile, m_numFile, m_parFile;
};

bool Segmentation::isOutput(const FileId &text) const {
    for (const std::string &name :
         {m_dic, m_num, m_par, commitRecordPath(m_options.dossier, m_result.baseName)})
        if (fileId(name, false) == text)
            return true;
    return false;
}

bool Segmentation::TraitPath() {
    m_result.baseName = m_options.nomBase.empty() ? morvix::TraitPath(m_path) : m_options.nomBase;
    m_dic = m_options.dossier + m_result.baseName + ".dic";
    m_num = m_options.dossier + m_result.baseName + ".num";
    m_par = m_options.dossier + m_result.baseName + ".par";
    // Appending to the trace must not be what destroys the text.
    struct stat st {};
    const bool textExists = ::stat(m_path.c_str(), &st) == 0;
    const FileId text{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    if (textExists && fileId(m_options.tracePath, false) == text)
        return fail(SegmCode::TexteEnSortie,
                    "Le texte " + m_nom + " est le journal " + m_options.tracePath +
                        " que la segmentation écrit : renommez-le ou changez de dossier.");
    m_trace.append("\n\n*****Début SegmPrinc*****\n");
    m_trace.append("\n\n*****FIN DE TraitPath : pn:%s bn:%s*****\n", m_nom.c_str(),
                   m_result.baseName.c_str());
    std::string why = baseNameProblem(m_result.baseName);
    if (why.empty() && m_result.baseName.size() > 240) // room for the temporary names
        why = "il dépasse 240 octets";
    if (!why.empty()) {
        m_trace.append("\nNom de base incorrect : %s\n", m_result.baseName.c_str());
        return fail(SegmCode::NomIncorrect,
                    "Le nom de base « " + m_result.baseName + " » ne convient pas : " + why + ".");
    }
    if (textExists && S_ISREG(st.st_mode) && isOutput(text)) {
        m_trace.append("\nLe texte %s est un des fichiers de la base %s : segmentation refusée\n",
                       m_nom.c_str(), m_result.baseName.c_str());
        return fail(SegmCode::TexteEnSortie,
                    "Le texte " + m_nom + " est un des fichiers que la segmentation écrirait (" +
                        m_result.baseName +
                        ".par, .dic, .num) : renommez-le ou segmentez-le dans un autre dossier.");
    }
    return true;
}

// The verification's opening of the trace; its faults are written once the scan has read
// them, the segmentation's lines kept back until then.
bool Segmentation::verifStart() {
    if (const auto text = fileId(m_path); text && fileId(m_options.tracePath, false) == text) {
        m_erreursCles = kVerifTexteEstJournal;
        return fail(SegmCode::TexteEnSortie,
                    "Le texte " + m_nom + " est le journal " + m_options.tracePath +
                        " que la vérification écrit : renommez-le ou changez de dossier.");
    }
    m_trace.trace().start("\n*****COMPTE-RENDU DE LA SEGMENTATION*****\n\n");
    int64_t size = 0;
    const int fd = openRegularForReading(m_path, &size);
    if (fd < 0) {
        m_trace.append("\nfichier %s pas ouvert !", m_nom.c_str());
        m_erreursCles = kVerifTexteNonOuvert;
        return fail(SegmCode::TexteNonOuvert, "Le fichier " + m_nom + " ne peut être ouvert.");
    }
    m_trace.append("Fichier -- %s -- ouvert pour vérification", m_nom.c_str());
    m_settings.crLines = crLineEnds(fd, size);
    ::close(fd);
    if (m_settings.crLines)
        m_trace.append("\nFins de ligne CR seules : chaque CR est lu comme une fin de ligne");
    m_settings.verify = true;
    m_verifPending = true;
    m_trace.defer();
    return true;
}

// Whether the chunks' faults cover the whole text, read as one pass reads it.
bool Segmentation::verificationComplete() const {
    if (m_chunks.empty())
        return false;
    for (const Chunk &c : m_chunks)
        if (c.status == ScanStatus::ReadError || c.status == ScanStatus::Cancelled ||
            c.scanner->faults().openAtEnd())
            return false;
    return true;
}

// Writes the verification's report, then the lines kept back; false, nothing else to be
// done, when the tags have faults.
bool Segmentation::settleVerification() {
    if (!m_verifPending)
        return true;
    m_verifPending = false;
    const std::string kept = m_trace.endDefer();
    if (Annulee(m_options.annulation)) {
        m_trace.appendText(kept);
        return true;
    }
    std::vector<const segm::TagFaults *> parts;
    ChunkScanner whole(m_settings);
    if (verificationComplete()) {
        for (const Chunk &c : m_chunks)
            parts.push_back(&c.scanner->faults());
    } else {
        // The scan stopped before it read the text through: the verification reads it now.
        m_settings.progress = nullptr;
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            whole.verify(fd, 0, -1);
            ::close(fd);
        }
        parts.push_back(&whole.faults());
    }
    m_trace.trace().hold();
    int64_t lines = 0;
    int32_t errors = 0;
    for (const segm::TagFaults *f : parts) {
        f->write(m_trace.trace(), lines);
        lines += f->lines();
        errors += f->errors();
    }
    m_trace.append("\n*****Fin de la vérification******");
    m_trace.trace().release();
    if (errors > 0) {
        m_erreursCles = errors;
        return fail(SegmCode::TexteNonOuvert, "Problème dans les clefs. Consultez " +
                                                  m_options.tracePath + " (" +
                                                  std::to_string(errors) + " erreur(s)).");
    }
    m_trace.appendText(kept);
    return true;
}

void Segmentation::AllocTab() {
    m_maxart = std::clamp(m_options.maxart, 1, kMaxartLimite);
    m_trace.append("\nMAXART (Maximum d'articles traités) = %d", m_maxart);
    m_trace.append("\nAllocation de %lldK", static_cast<long long>(104LL * m_maxart / 1024));
    m_settings.maxart = m_maxart;
    m_settings.poolLimit = static_cast<size_t>(m_maxart) * 40;
    m_settings.annulation = m_options.annulation;
    m_trace.append("\n\n*****FIN DE AllocTab*****\n");
}

bool Segmentation::openText() {
    struct stat st {};
    // A pipe is not opened at all: it could be read only once, and opening it may wait.
    const bool found = ::stat(m_path.c_str(), &st) == 0;
    if (found && S_ISREG(st.st_mode))
        m_text = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_text >= 0 && ::fstat(m_text, &st) == 0 && S_ISREG(st.st_mode)) {
        m_textSize = static_cast<int64_t>(st.st_size);
        return true;
    }
    const bool folder = found && S_ISDIR(st.st_mode);
    const bool other = found && !folder && !S_ISREG(st.st_mode);
    if (m_text >= 0)
        ::close(m_text);
    m_text = -1;
    m_trace.append("\nFichier %s pas ouvert !", m_nom.c_str());
    return fail(SegmCode::TexteNonOuvert,
                folder ? "Le texte " + m_nom + " est un dossier."
                : other
                    ? "Le texte " + m_nom + " n'est pas un fichier ordinaire : copiez-le d'abord."
                    : "Le fichier " + m_nom + " ne peut être ouvert.");
}

std::vector<int64_t> Segmentation::planCuts(int64_t size) {
    std::vector<int64_t> targets = m_options.coupures;
    if (targets.empty() && m_options.tranches != 1) {
        const int64_t wanted =
            m_options.tranches > 0 ? m_options.tranches : static_cast<int64_t>(usefulThreads());
        const int64_t n = std::clamp<int64_t>(size / kMinChunk, 1, wanted);
        for (int64_t k = 1; k < n; ++k)
            targets.push_back(size * k / n);
    }
    std::sort(targets.begin(), targets.end());
    std::vector<int64_t> cuts;
    const unsigned char eol = m_settings.crLines ? '\r' : '\n';
    std::vector<unsigned char> block(1 << 16);
    for (int64_t t : targets) {
        int64_t from = std::max<int64_t>(t, cuts.empty() ? 0 : cuts.back());
        int64_t cut = -1;
        while (cut < 0 && from < size) {
            const int64_t got = readAt(m_text, block.data(), block.size(), from);
            if (got <= 0)
                break;
            const void *hit = std::memchr(block.data(), eol, static_cast<size_t>(got));
            if (hit)
                cut = from + (static_cast<const unsigned char *>(hit) - block.data()) + 1;
            from += got;
        }
        if (cut > 0 && cut < size && (cuts.empty() || cut > cuts.back()))
            cuts.push_back(cut);
    }
    return cuts;
}

bool Segmentation::scanFailure(const ChunkScanner &scanner, ScanStatus status,
                               int64_t linesBefore) {
    switch (status) {
    case ScanStatus::Overflow:
        if (scanner.table().overflow() == ArticleTable::Overflow::Articles) {
            m_trace.append("\nNombre maximum d'articles atteint (MAXART = %d) : segmentation "
                           "interrompue\n",
                           m_maxart);
            return fail(SegmCode::TropDArticles,
                        "Le texte compte plus de " + std::to_string(m_maxart) +
                            " articles distincts (MAXART) : augmentez MAXART dans les options.");
        }
        m_trace.append("\nZone des graphies pleine (%lld octets) : segmentation interrompue\n",
                       static_cast<long long>(m_settings.poolLimit));
        return fail(SegmCode::ZonePleine, "Les graphies du texte dépassent la zone de " +
                                              std::to_string(m_settings.poolLimit) +
                                              " octets (40 × MAXART) : augmentez MAXART.");
    case ScanStatus::TagTooLong: {
        const int64_t line = linesBefore + scanner.errorLine();
        m_trace.append("\nL%5lld Partie de balise de plus de 126 caractères : "
                       "segmentation interrompue\n",
                       static_cast<long long>(line));
        return fail(SegmCode::BaliseTropLongue,
                    "Ligne " + std::to_string(line) +
                        " : une partie de balise dépasse 126 caractères.");
    }
    case ScanStatus::ReadError:
        m_trace.append("\nFichier %s pas ouvert !", m_nom.c_str());
        return fail(SegmCode::TexteNonOuvert, "Erreur de lecture du fichier " + m_nom + ".");
    case ScanStatus::Cancelled:
        m_trace.append("\nSegmentation annulée\n");
        return fail(SegmCode::Annule, "Segmentation annulée.");
    default:
        m_trace.append("\n\"%s\": ne peut etre ouvert\n", "xxxx.txn");
        return fail(SegmCode::FichierNonOuvert,
                    "Erreur d'écriture du fichier temporaire dans le dossier courant.");
    }
}

// Scans the chunks cut at `cuts` at once; false when any of them did not end cleanly (its
// status says why).
bool Segmentation::scanChunks(const std::vector<int64_t> &cuts) {
    m_keysAhead.reset(cuts.size() + 1); // no helper reads the chunks replaced here
    m_chunks = std::vector<Chunk>(cuts.size() + 1);
    for (size_t k = 0; k < m_chunks.size(); ++k) {
        Chunk &c = m_chunks[k];
        c.begin = k == 0 ? 0 : cuts[k - 1];
        c.end = k < cuts.size() ? cuts[k] : -1;
        c.scanner = std::make_unique<ChunkScanner>(m_settings);
        std::string error;
        if (!c.scratch.create(m_num, true, error)) {
            c.status = ScanStatus::WriteError;
            return false;
        }
    }
    std::atomic<int64_t> progress{0};
    m_settings.progress = &progress;
    runInParallel(
        m_chunks.size(),
        [&](size_t k) {
            Chunk &c = m_chunks[k];
            c.status = c.scanner->scan(m_text, c.begin, c.end, c.scratch.fd());
            m_keysAhead.scanned(k, c.status == ScanStatus::Ok ? &c.scanner->table() : nullptr);
        },
        &progress, std::max<int64_t>(m_textSize, 1), m_options.gauge ? 100 : 0, m_options.gauge);
    m_settings.progress = nullptr;
    return std::all_of(m_chunks.begin(), m_chunks.end(),
                       [](const Chunk &c) { return c.status == ScanStatus::Ok; });
}

// Merges the chunks' tables into the first in text order; false when a limit is reached.
bool Segmentation::mergeChunks() {
    m_table = &m_chunks[0].scanner->table();
    // The later chunks' articles already in the first chunk's table, looked up on every core
    // before the merge adds the others in order.
    struct Share {
        size_t chunk, from, to;
    };
    std::vector<Share> shares;
    std::vector<std::vector<int32_t>> found(m_chunks.size());
    size_t later = 0;
    for (size_t k = 1; k < m_chunks.size(); ++k)
        later += m_chunks[k].scanner->table().articles().size();
    const size_t pieces = later < 16384 ? 1 : usefulThreads();
    for (size_t k = 1; k < m_chunks.size(); ++k) {
        const size_t n = m_chunks[k].scanner->table().articles().size();
        found[k].resize(n);
        for (size_t w = 0; w < pieces; ++w)
            shares.push_back({k, n * w / pieces, n * (w + 1) / pieces});
    }
    auto look = [&](size_t s) {
        const Share &share = shares[s];
        m_table->findAll(m_chunks[share.chunk].scanner->table(), share.from, share.to,
                         found[share.chunk]);
    };
    if (pieces > 1)
        runInParallel(shares.size(), look);
    else
        for (size_t s = 0; s < shares.size(); ++s)
            look(s);
    // While this thread merges, another core goes on with the alphabetical order's keys.
    if (m_chunks.size() > 1 && usefulThreads() > 1)
        m_keysAhead.startHelping();
    std::vector<int64_t> extra(m_table->articles().size(), 0);

    m_items = m_occurrences = 0;
    std::array<int64_t, 256> punct{};
    for (size_t k = 0; k < m_chunks.size(); ++k) {
        Chunk &c = m_chunks[k];
        if (k > 0) {
            // The second of two chunks: what the first lacks is new, and its articles are
            // never looked up again (only punctuation articles, which no chunk holds, are
            // made after it).
            if (!m_table->merge(c.scanner->table(), found[k], extra, c.toGlobal,
                                m_chunks.size() != 2))
                return false;
            std::vector<int32_t>().swap(found[k]); // the table is released after the helper
        }
        c.firstItem = m_items;
        m_items += c.scanner->items();
        m_occurrences += c.scanner->occurrences();
        for (size_t ch = 0; ch < 256; ++ch)
            punct[ch] += c.scanner->punctuation()[ch];
    }
    // End of scan: one punctuation article per delimiter character that occurs.
    m_nbponct = 0;
    for (int c = 0; c < 256; ++c) {
        const int64_t count = punct[static_cast<size_t>(c)];
        if (count == 0)
            continue;
        const unsigned char ch[8] = {static_cast<unsigned char>(c)};
        if (m_table->lookUp('1', ch, 1, segm::hashGraphy('1', ch, 1),
                            static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX))) < 0)
            return false;
        ++m_nbponct;
    }
    m_table->finishFrequencies();
    for (size_t i = 0; i < extra.size(); ++i)
        m_table->articles()[i].frequency += static_cast<int32_t>(extra[i]);
    m_table->dropIndex();
    return true;
}

bool Segmentation::SegmText() {
    // The no-break space separates forms as a blank does (French typography puts it before
    // « ! ? ; : » and inside guillemets), unless the delimiters name it.
    auto &word = m_settings.word;
    auto &blank = m_settings.blank;
    for (int c = 0; c < 256; ++c) {
        const auto i = static_cast<size_t>(c);
        word[i] = c > 32 && c != '\n' && c != '<' && c != '>' && c != segm::kEspaceInsecable;
        blank[i] = (c <= 32 && c != '\n') || c == segm::kEspaceInsecable;
    }
    for (char d : m_delimiters) {
        const auto c = static_cast<unsigned char>(d);
        word[c] = false;
        if (c > 32)
            blank[c] = false;
    }

    if (!openText())
        return false;
    m_trace.append("\nFichier -- %s -- ouvert pour segmentation", m_nom.c_str());
    TempFile probe;
    std::string error;
    if (!probe.create(m_num, true, error)) {
        m_trace.append("\n           xxxx.txn pas ouvert !");
        return fail(SegmCode::TxnNonOuvert,
                    "Le fichier temporaire ne peut être créé dans le dossier courant : " + error +
                        ".");
    }
    probe.close();
    m_trace.append("\nFichier xxxx.txn ouvert");
    m_trace.append("\nDélimiteurs : %s\n", m_delimiters.c_str());
    m_settings.crLines = crLineEnds(m_text, m_textSize);
    if (m_settings.crLines)
        m_trace.append("\nFins de ligne CR seules : chaque CR est lu comme une fin de ligne\n");

    // Chunks are scanned at once and merged; anything but a clean end of every chunk (a limit,
    // a cut that fell inside a tag) is settled by a single pass, which stops where today's
    // scan stops and says what it says.
    const std::vector<int64_t> cuts = planCuts(m_textSize);
    const bool scanned = scanChunks(cuts);
    // A limit met while merging is met where one pass meets it: the merge adds the articles
    // in the creation order of one pass.
    bool sound = scanned && mergeChunks();
    // Faults in the tags settle the run: no base is written.
    const bool faulty = m_verifPending && verificationComplete() &&
                        std::any_of(m_chunks.begin(), m_chunks.end(), [](const Chunk &c) {
                            return c.scanner->faults().errors() > 0;
                        });
    if (!scanned && !faulty && !cuts.empty() && !Annulee(m_options.annulation) &&
        std::none_of(m_chunks.begin(), m_chunks.end(), [](const Chunk &c) {
            return c.status == ScanStatus::ReadError || c.status == ScanStatus::WriteError;
        })) {
        sound = scanChunks({}) && mergeChunks();
    }
    m_result.tranches = static_cast<int32_t>(m_chunks.size());
    if (!settleVerification())
        return false;
    if (!sound) {
        int64_t lines = 0;
        for (const Chunk &c : m_chunks) {
            if (c.status != ScanStatus::Ok)
                return scanFailure(*c.scanner, c.status, lines);
            lines += c.scanner->lineEnds();
        }
        return scanFailure(*m_chunks[0].scanner, ScanStatus::Overflow, 0); // while merging
    }
    if (m_items > kMaxItems) {
        m_trace.append("\nTexte trop long : segmentation interrompue\n");
        return fail(SegmCode::TropDItems, "Le texte compte " + std::to_string(m_items) +
                                              " items ; une base en tient au plus " +
                                              std::to_string(kMaxItems) +
                                              " (compteurs de 32 bits).");
    }
    int32_t nblemm = 0, nbcatg = 0;
    for (const Article &a : m_table->articles()) {
        switch (m_table->prefixOf(a)) {
        case '0':
            ++m_nbf;
            m_nhap += a.frequency == 1;
            break;
        case '2':
            ++m_nbcle;
            break;
        case '3':
            ++m_nbctnu;
            break;
        case '4':
            ++nblemm;
            break;
        case '5':
            ++nbcatg;
            break;
        default:
            break;
        }
    }
    m_trace.append("\n==  nbf= %d, nhap= %d, nbcle= %d, nbctnu= %d, nblemm=%d, nbcatg= %d\n", m_nbf,
                   m_nhap, m_nbcle, m_nbctnu, nblemm, nbcatg);
    m_trace.append("\n\n*****FIN DE SegmText*****\n");
    return true;
}

void Segmentation::TravDico() {
    m_keysAhead.stopHelping();
    for (size_t k = 1; k < m_chunks.size(); ++k)
        m_chunks[k].scanner->table().release();
    std::vector<Article> &articles = m_table->articles();
    // Group by type, keeping creation order, then sort each group alphabetically.
    m_list1.clear();
    m_list1.reserve(articles.size());
    for (char prefix : {'0', '1', '2', '3', '4', '5'})
        for (size_t i = 0; i < articles.size(); ++i)
            if (m_table->prefixOf(articles[i]) == prefix)
                m_list1.push_back(static_cast<int32_t>(i));

    // The keys made while chunks were still scanned, by creation number here.
    std::vector<std::string_view> ahead(articles.size());
    for (size_t k = 0; k < m_chunks.size(); ++k) {
        const std::vector<int32_t> &toGlobal = m_chunks[k].toGlobal;
        const size_t local = k == 0 ? articles.size() : toGlobal.size();
        for (size_t i = 0; i < local; ++i) {
            const size_t g = k == 0 ? i : static_cast<size_t>(toGlobal[i]);
            if (ahead[g].empty())
                ahead[g] = m_keysAhead.key(k, static_cast<int32_t>(i));
        }
    }
    // Each group sorted alphabetically in place.
    auto graphyOf = [&](int32_t idx) {
        return m_table->graphy(articles[static_cast<size_t>(idx)]);
    };
    size_t start = 0;
    while (start < m_list1.size()) {
        const char prefix = m_table->prefixOf(articles[static_cast<size_t>(m_list1[start])]);
        size_t end = start;
        while (end < m_list1.size() &&
               m_table->prefixOf(articles[static_cast<size_t>(m_list1[end])]) == prefix)
            ++end;
        TriAlphabetique(std::span<int32_t>(m_list1).subspan(start, end - start), graphyOf, 0,
                        [&](int32_t idx) { return ahead[static_cast<size_t>(idx)]; });
        start = end;
    }
    for (size_t i = 0; i < m_list1.size(); ++i)
        articles[static_cast<size_t>(m_list1[i])].rank = static_cast<int32_t>(i);
    std::vector<std::string_view>().swap(ahead);
    m_keysAhead.reset(0); // the keys' memory back before the files are written

    m_trace.append("\n--  Tri lexicom. de %7d formes ", m_nbf);
    // Decreasing frequency, then increasing rank: the forms come first in alphabetical order,
    // so that a form's rank is its place in the list; one packed number each is sorted.
    {
        std::vector<uint64_t> keys(static_cast<size_t>(m_nbf));
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto f =
                static_cast<uint32_t>(articles[static_cast<size_t>(m_list1[i])].frequency);
            keys[i] = uint64_t{UINT32_MAX - f} << 32 | i;
        }
        sortByHigh32(keys);
        std::vector<int32_t> forms(m_list1.begin(), m_list1.begin() + m_nbf);
        for (size_t i = 0; i < keys.size(); ++i)
            m_list1[i] = forms[keys[i] & UINT32_MAX];
    }
    m_fmax = m_nbf > 0 ? articles[static_cast<size_t>(m_list1[0])].frequency : 0;
    for (size_t i = 0; i < m_list1.size(); ++i)
        articles[static_cast<size_t>(m_list1[i])].code = static_cast<int32_t>(i);
    m_trace.append("\n--  Fin Travail Dictionnaire              ");
    m_trace.append("\n\n*****FIN DE TravDico*****\n");
}

bool Segmentation::createTemp(TempFile &file, const std::string &target) {
    std::string error;
    if (file.create(target, false, error))
        return true;
    m_trace.append("\n\"%s\": ne peut etre ouvert\n", target.c_str());
    return fail(SegmCode::FichierNonOuvert,
                "Le fichier " + target + " ne peut être créé : " + error + ".");
}

// Makes a complete temporary file durable.
bool Segmentation::finishTemp(TempFile &file, const std::string &target) {
    if (!m_options.durable || syncData(file.fd()))
        return true;
    m_trace.append("\n\"%s\": ne peut etre ouvert\n", target.c_str());
    return fail(SegmCode::FichierNonOuvert,
                "Erreur d'écriture du fichier " + target + " (" + causeOf(errno) + ").");
}

// Starts writing a range of a file that will be synced, so that the disk works while the
// rest is still being made and the final sync has less to wait for.
void startWriteback(int fd, int64_t offset, int64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
    // Advice only: the final sync reports any failure.
    (void)::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd, (void)offset, (void)length;
#endif
}

bool Segmentation::EcriDicNum() {
    if (!createTemp(m_dicFile, m_dic))
        return false;
    m_trace.append("\n    Fichier Dict  :\t %s :", m_dic.c_str());
    const std::vector<Article> &articles = m_table->articles();
    // The lines made with CR LF line ends in a block written out whenever it is full, so that
    // the same memory serves throughout.
    std::vector<char> block(kDicBlock);
    size_t used = 0;
    int64_t written = 0;
    bool sound = true;
    auto flush = [&] {
        sound = sound && writeAllAt(m_dicFile.fd(), block.data(), used, written);
        if (m_options.durable)
            startWriteback(m_dicFile.fd(), written, static_cast<int64_t>(used));
        written += static_cast<int64_t>(used);
        used = 0;
    };
    for (int32_t idx : m_list1) {
        const Article &a = articles[static_cast<size_t>(idx)];
        const std::string_view graphy = m_table->graphy(a);
        // The two numbers, the separators and the graphy with every LF doubled by a CR.
        const size_t longest = 48 + 2 * graphy.size();
        if (block.size() - used < longest) {
            flush();
            if (block.size() < longest)
                block.resize(longest);
        }
        // " %-7d %7d  ": the frequency left-aligned, the rank right-aligned.
        char *const head = block.data() + used;
        head[0] = ' ';
        char *p = std::to_chars(head + 1, head + 16, a.frequency).ptr;
        while (p < head + 8)
            *p++ = ' ';
        *p++ = ' ';
        char rank[16];
        const char *end = std::to_chars(rank, rank + sizeof rank, a.rank).ptr;
        for (auto digits = end - rank; digits < 7; ++digits)
            *p++ = ' ';
        p = std::copy(static_cast<const char *>(rank), end, p);
        *p++ = ' ';
        *p++ = ' ';
        for (const char c : graphy) {
            if (c == '\n')
                *p++ = '\r';
            *p++ = c;
        }
        *p++ = '\r';
        *p++ = '\n';
        used = static_cast<size_t>(p - block.data());
    }
    flush();
    if (!sound || !finishTemp(m_dicFile, m_dic)) {
        m_trace.append("\n\"%s\": ne peut etre ouvert\n", m_dic.c_str());
        return fail(SegmCode::FichierNonOuvert, "Erreur d'écriture du fichier " + m_dic + ".");
    }
    m_trace.append("\n--  Fin EcriDicNum  %7d articles", static_cast<int32_t>(m_list1.size()));
    m_trace.append("\n\n*****FIN DE EcriDicNum*****\n");
    return true;
}

// Gives back the pages of a scratch range read for the last time: the numeric text's pages
// then reuse them instead of memory the system has to supply afresh.
void releaseScratch(int fd, int64_t offset, int64_t length) {
#ifdef FALLOC_FL_PUNCH_HOLE
    // Advice only: where holes cannot be punched, the pages go with the file.
    (void)::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset, length);
#else
    (void)fd, (void)offset, (void)length;
#endif
}

bool Segmentation::EcriTexNum() {
    if (!createTemp(m_numFile, m_num))
        return false;
    m_trace.append("\n    Fichier Texte :\t %s : ", m_num.c_str());
    const std::vector<Article> &articles = m_table->articles();
    // Each chunk's numbers go straight to their final codes, chunks written at once.
    std::atomic<int64_t> progress{0};
    std::vector<int64_t> copied(m_chunks.size(), 0);
    runInParallel(
        m_chunks.size(),
        [&](size_t k) {
            Chunk &c = m_chunks[k];
            const size_t local = k == 0 ? articles.size() : c.toGlobal.size();
            // One more entry, never taken, so that the look-up needs no branch.
            std::vector<int32_t> codes(local + 1);
            for (size_t i = 0; i < local; ++i)
                codes[i] = articles[k == 0 ? i : static_cast<size_t>(c.toGlobal[i])].code;
            std::vector<int32_t> block(1 << 16);
            const auto nart = static_cast<uint32_t>(local);
            int64_t done = 0;
            while (!Annulee(m_options.annulation)) {
                const int64_t got =
                    readAt(c.scratch.fd(), block.data(), block.size() * 4, done * 4);
                if (got <= 0)
                    break;
                const size_t n = static_cast<size_t>(got / 4);
                releaseScratch(c.scratch.fd(), done * 4, got);
                segm::toCodes(block.data(), n, codes.data(), nart);
                if (!writeAllAt(m_numFile.fd(), block.data(), n * 4, (c.firstItem + done) * 4))
                    break;
                if (m_options.durable)
                    startWriteback(m_numFile.fd(), (c.firstItem + done) * 4,
                                   static_cast<int64_t>(n) * 4);
                done += static_cast<int64_t>(n);
                progress.fetch_add(static_cast<int64_t>(n), std::memory_order_relaxed);
            }
            copied[k] = done;
        },
        &progress, std::max<int64_t>(m_items, 1), m_options.gauge ? 100 : 0, m_options.gauge);
    if (cancelled())
        return false;
    bool complete = true;
    for (size_t k = 0; k < m_chunks.size(); ++k)
        complete = complete && copied[k] == m_chunks[k].scanner->items();
    if (!complete || !finishTemp(m_numFile, m_num)) {
        m_trace.append("\n\"%s\": ne peut etre ouvert\n", m_num.c_str());
        return fail(SegmCode::FichierNonOuvert, "Erreur d'écriture du fichier " + m_num + ".");
    }
    m_trace.append(" %7lld items.", static_cast<long long>(m_items));
    m_trace.append("\n\n*****FIN DE EcriTexNum*****\n");
    return true;
}

bool Segmentation::EcriParam() {
    if (!createTemp(m_parFile, m_par))
        return false;
    TextWriter out;
    out.adopt(m_parFile.fd());
    m_trace.append("\n    Fichier Param \t %s  :", m_par.c_str());
    const auto items = static_cast<int32_t>(m_items);
    const auto occ = static_cast<int32_t>(m_occurrences);
    const auto nart = static_cast<int32_t>(m_table->articles().size());
    out.write(m_result.baseName);
    out.printf("\n%d %d %d %d %d %d %d %d %d %d %d %d %d\n", items, items, nart - 1, occ, m_nbf,
               m_fmax, m_nhap, kLimd, m_nbponct, m_nbcle, m_nbctnu, 0, 0);
    out.printf("\n*** Résultat de la segmentation du fichier: %s.TXT ***",
               m_result.baseName.c_str());
    out.printf("\nDélimiteurs %s", m_delimiters.c_str());
    out.printf("\n");
    out.printf("\n \tnombre des occurrences :  %10d", occ);
    out.printf("\n \tnombre des formes      :  %10d", m_nbf);
    out.printf("\n \tfrequence maximale     :  %10d", m_fmax);
    out.printf("\n \tnombre des hapax       :  %10d", m_nhap);
    out.printf("\n \tnombre des clés(type)  :  %10d", m_nbcle);
    out.printf("\n \tnombre des clés(ctnu)  :  %10d", m_nbctnu);
    out.printf("\n\n*** Fin de la segmentation du fichier:      %s.TXT ***",
               m_result.baseName.c_str());
    if (!out.close() || !finishTemp(m_parFile, m_par)) {
        m_trace.append("\n\"%s\": ne peut etre ouvert\n", m_par.c_str());
        return fail(SegmCode::FichierNonOuvert, "Erreur d'écriture du fichier " + m_par + ".");
    }
    m_trace.append("\n\n*****FIN DE EcriParam*****\n");
    return true;
}

bool Segmentation::NumeDefT() {
    if (!EcriDicNum() || !EcriTexNum() || !EcriParam() || cancelled())
        return false;
    // The new base replaces an old one as one step, once all three files are complete.
    std::string error;
    if (!commitFiles(m_options.dossier, m_result.baseName,
                     {{&m_dicFile, m_dic}, {&m_numFile, m_num}, {&m_parFile, m_par}}, error,
                     m_options.pointEngagement, m_options.durable)) {
        m_trace.append("\n\"%s\": ne peut etre ouvert\n", m_par.c_str());
        return fail(SegmCode::FichierNonOuvert,
                    "La base " + m_result.baseName + " ne peut être remplacée : " + error + ".");
    }
    retireIndex(m_options.dossier + m_result.baseName);
    m_trace.append("\n\n*****FIN DE LA SEGMENTATION*****\n");
    m_trace.append("\n\n*****FIN DE NumeDefT*****\n");
    return true;
}

void Segmentation::Desalloc() {
    if (m_table)
        m_table->release();
    m_trace.append("\nlibération de ptrzon2");
    m_trace.append("\nlibération de list");
    std::vector<int32_t>().swap(m_list1);
    m_trace.append("\nlibération de list1");
    m_trace.append("\nlibération de msg");
    m_trace.append("\n\n*****FIN DE Desalloc*****\n");
}

void Segmentation::EffaceTxn() {
    m_chunks.clear(); // the scratch files have no name: closing them deletes them
    m_trace.append("\n\n*****FIN DE EffaceTxn*****\n");
}

SegmResult Segmentation::run() {
    if (m_verifier && !verifStart()) {
        m_result.traceErreur = m_trace.failure();
        return m_result;
    }
    bool done = TraitPath() && (AllocTab(), SegmText()) && !cancelled() &&
                (TravDico(), !cancelled()) && NumeDefT();
    // A run stopped before its scan still reports the verification first.
    if (!settleVerification())
        done = false;
    m_result.traceErreur = m_trace.failure();
    if (!done)
        return m_result; // temporary files go with their owners
    m_result.nbitem = static_cast<int32_t>(m_items);
    m_result.nbart = static_cast<int32_t>(m_table->articles().size());
    m_result.nbocc = static_cast<int32_t>(m_occurrences);
    m_result.nbf = m_nbf;
    m_result.nhap = m_nhap;
    m_result.fmax = m_fmax;
    m_result.nbartponct = m_nbponct;
    m_result.nbcle = m_nbcle;
    m_result.nbctnu = m_nbctnu;
    Desalloc();
    EffaceTxn();
    m_result.traceErreur = m_trace.failure();
    return m_result;
}

} // namespace

int32_t LimiteProposee(int32_t limite, int32_t atteints) {
    const int64_t voulu = std::max<int64_t>(int64_t{limite} * 2, int64_t{atteints} + atteints / 4);
    return static_cast<int32_t>(std::min<int64_t>(voulu, kMaxartLimite));
}

std::string TraitPath(const std::string &path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

SegmResult SegmPrinc(const std::string &path, const std::string &delimiters,
                     const SegmOptions &options) {
    Segmentation s(path, delimiters, options);
    return s.run();
}

SegmVerifiee VerifEtSegmPrinc(const std::string &path, const std::string &delimiters,
                              const SegmOptions &options) {
    Segmentation s(path, delimiters, options, true);
    SegmVerifiee r;
    r.segm = s.run();
    r.erreursCles = s.erreursCles();
    return r;
}

} // namespace morvix
