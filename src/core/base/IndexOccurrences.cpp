/*
 * Builds, reads and maps the occurrence index file kept beside a base. It does this with a fixed
 * 4096-byte header followed by three page-aligned sections of 32-bit words: the text, the article
 * starts and the positions. `ecritIndex` seals the header, writes every section into a temporary
 * file and renames it over the old index. `lisEnteteIndex` rejects any header whose seal, counts
 * or file size disagree. `ProjectionIndex::projette` maps the file at the section offsets the
 * header computes. `SommeMots` and `hacheOctets` produce the checksums stored in the header, and
 * `reecritEnteteIndex` updates that header in place.
 */
#include "base/IndexOccurrences.h"

#include "util/DirectoryLock.h"
#include "util/SafeFiles.h"
#include "util/TempFile.h"
#include "util/TextWriter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvix {

namespace {

constexpr char kMagie[8] = {'m', 'v', 'x', '-', 'i', 'd', 'x', '\n'};
constexpr uint64_t kVersion = 1;
constexpr int64_t kTailleEntete = 4096;
constexpr int64_t kPage = 4096;
// Time stamps of the file systems the base may sit on are at worst this coarse.
constexpr int64_t kGrainHorodatageNs = 2'000'000'000;

// Rounds up to the next page multiple, for example 4097 gives 8192 and 4096 stays 4096.
int64_t aligne(int64_t offset) { return (offset + kPage - 1) / kPage * kPage; }

int64_t nanosecondes(const timespec &t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

} // namespace

// Each block of at most 4096 words weighs its last word 1 and its first word m. `joint` then
// shifts the sums already held, so the whole run matches one sum over the text.
void SommeMots::ajoute(const int32_t *mots, size_t nb) {
    // Block by block, the words' sum and their sum weighted by the distance to the block's
    // end (two independent sums the compiler vectorises), joined as a following piece.
    constexpr size_t kBloc = size_t{1} << 12;
    for (size_t debut = 0; debut < nb; debut += kBloc) {
        const size_t m = std::min(kBloc, nb - debut);
        const int32_t *bloc = mots + debut;
        uint64_t somme = 0, ponderee = 0;
        for (size_t i = 0; i < m; ++i) {
            const uint32_t v = static_cast<uint32_t>(bloc[i]);
            somme += v;
            ponderee += static_cast<uint64_t>(v) * static_cast<uint32_t>(m - i);
        }
        joint({somme, ponderee, static_cast<int64_t>(m)});
    }
}

// Appending `suite` moves every earlier word `suite.n` places further from the end, so `s` gains
// `suite.n` times `a`. For example, x then y gives 2x + y.
void SommeMots::joint(const SommeMots &suite) {
    s += static_cast<uint64_t>(suite.n) * a + suite.s;
    a += suite.a;
    n += suite.n;
}

uint64_t hacheOctets(const char *octets, size_t nb) {
    // The length is mixed into the seed, so inputs that differ only in trailing zero bytes hash
    // apart.
    uint64_t h = 0xcbf29ce484222325ULL ^ nb;
    size_t i = 0;
    for (; i + 8 <= nb; i += 8) {
        uint64_t w;
        // The word is copied out with memcpy, so `octets` needs no alignment.
        std::memcpy(&w, octets + i, 8);
        h = (h ^ w) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    for (; i < nb; ++i)
        h = (h ^ static_cast<unsigned char>(octets[i])) * 0x100000001b3ULL;
    return h ^ (h >> 32);
}

// Fills only the .num's size, times, inode and device; the .dic and count fields are left as the
// caller set them.
bool sourceDuNum(int fdNum, SourceIndex &source) {
    struct stat st {};
    if (fdNum < 0 || ::fstat(fdNum, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    source.numTaille = static_cast<int64_t>(st.st_size);
    source.numMtimeNs = nanosecondes(st.st_mtim);
    source.numCtimeNs = nanosecondes(st.st_ctim);
    source.numInode = static_cast<uint64_t>(st.st_ino);
    source.numDevice = static_cast<uint64_t>(st.st_dev);
    return true;
}

int64_t EnteteIndex::offsetTexte() const { return kTailleEntete; }
// Each section starts on a page boundary. With nbitem 1000 the text spans 4096 to 8096, so the
// starts begin at 8192.
int64_t EnteteIndex::offsetDebuts() const { return aligne(offsetTexte() + source.nbitem * 4); }
int64_t EnteteIndex::offsetPositions() const {
    // The starts hold nbart + 1 words; with nbart 10 that is 44 bytes, so the positions begin at
    // 12288.
    return aligne(offsetDebuts() + (source.nbart + 1) * 4);
}
int64_t EnteteIndex::tailleFichier() const { return offsetPositions() + nbPositions * 4; }

bool EnteteIndex::recent() const {
    // True when the build came less than 2 seconds after the .num's last modification or status
    // change.
    return construitNs - std::max(source.numMtimeNs, source.numCtimeNs) < kGrainHorodatageNs;
}

void EnteteIndex::scelle() {
    std::memcpy(magie, kMagie, sizeof magie);
    version = kVersion;
    // The magic and version are set first because the checksum covers them, along with every field
    // before `controle`.
    controle = hacheOctets(reinterpret_cast<const char *>(this), offsetof(EnteteIndex, controle));
}

bool EnteteIndex::scelleValide() const {
    return std::memcmp(magie, kMagie, sizeof magie) == 0 && version == kVersion &&
           controle ==
               hacheOctets(reinterpret_cast<const char *>(this), offsetof(EnteteIndex, controle));
}

bool lisEnteteIndex(int fd, EnteteIndex &entete) {
    if constexpr (std::endian::native != std::endian::little)
        return false;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (readAt(fd, &entete, sizeof entete, 0) != static_cast<int64_t>(sizeof entete))
        return false;
    const SourceIndex &s = entete.source;
    const int64_t max32 = INT32_MAX;
    // Requiring the exact file size keeps every section offset inside the file that will be
    // mapped.
    return entete.scelleValide() && s.nbitem >= 0 && s.nbitem <= max32 && s.nbart >= 0 &&
           s.nbart < max32 && entete.nbLignes >= 0 && entete.nbLignes <= s.nbitem &&
           entete.nbPositions == s.nbitem - entete.nbLignes &&
           entete.tailleFichier() == static_cast<int64_t>(st.st_size);
}

// Takes the header by value and reseals it, so the checksum covers whatever the caller changed.
bool reecritEnteteIndex(const std::string &chemin, int fdLu, EnteteIndex entete) {
    DirectoryLock verrou(folderOf(chemin));
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Only the file that was read: a newer index renamed in meanwhile is left alone.
    const auto ici = fileId(chemin, false);
    const bool meme = ici && ici == fileIdOf(fdLu);
    // The header is sealed even when the file differs, but it is written only when the path still
    // names the file behind `fdLu`.
    entete.scelle();
    const bool ok = meme && writeAllAt(fd, &entete, sizeof entete, 0);
    ::close(fd);
    return ok;
}

// A failure to unlink, such as when no index exists, is ignored.
void retireIndex(const std::string &cheminBase) { ::unlink((cheminBase + ".idx").c_str()); }

bool ecritIndex(const std::string &chemin, EnteteIndex entete, const int32_t *texte,
                const int32_t *debuts, const int32_t *positions) {
    if constexpr (std::endian::native != std::endian::little)
        return false;
    entete.scelle();
    // Named after this process where it must be named before it is complete: a killed run's
    // file is removed by the next build of the index, a live one's is left alone.
    TempFile fichier(TempName::Process);
    std::string erreur;
    if (!fichier.create(chemin, false, erreur))
        return false;
    const int fd = fichier.fd();
    // The header record is padded with zeros to its full 4096 bytes.
    std::string tete(static_cast<size_t>(kTailleEntete), '\0');
    std::memcpy(tete.data(), &entete, sizeof entete);
    const SourceIndex &s = entete.source;
    const bool ecrit =
        writeAllAt(fd, tete.data(), tete.size(), 0) &&
        writeAllAt(fd, texte, static_cast<size_t>(s.nbitem) * 4, entete.offsetTexte()) &&
        writeAllAt(fd, debuts, static_cast<size_t>(s.nbart + 1) * 4, entete.offsetDebuts()) &&
        writeAllAt(fd, positions, static_cast<size_t>(entete.nbPositions) * 4,
                   entete.offsetPositions()) &&
        ::ftruncate(fd, entete.tailleFichier()) == 0;
    if (!ecrit || !fichier.giveName(erreur) || !replaceFile(fichier.path(), chemin))
        return false;
    // Called only after the rename, so the file now named `chemin` is kept.
    fichier.handOver();
    return true;
}

ProjectionIndex::~ProjectionIndex() {
    if (m_zone)
        ::munmap(m_zone, m_taille);
}

bool ProjectionIndex::projette(int fd, const EnteteIndex &entete) {
    // `m_zone` is set only after the mapping succeeds, so the destructor never unmaps a failed
    // mapping.
    m_taille = static_cast<size_t>(entete.tailleFichier());
    void *zone = ::mmap(nullptr, m_taille, PROT_READ, MAP_SHARED, fd, 0);
    if (zone == MAP_FAILED)
        return false;
    m_zone = zone;
    auto *octets = static_cast<const char *>(zone);
    m_texte = reinterpret_cast<const int32_t *>(octets + entete.offsetTexte());
    m_debuts = reinterpret_cast<const int32_t *>(octets + entete.offsetDebuts());
    m_positions = reinterpret_cast<const int32_t *>(octets + entete.offsetPositions());
    // The text is read whole at once: its page tables in one call rather than by faults.
    const size_t tailleTexte = static_cast<size_t>(entete.source.nbitem) * 4;
#ifdef MADV_POPULATE_READ
    // Skipped for an empty text; the result of `madvise` is not checked.
    if (tailleTexte > 0)
        ::madvise(static_cast<char *>(zone) + entete.offsetTexte(), tailleTexte,
                  MADV_POPULATE_READ);
#endif
    return true;
}

} // namespace morvix
