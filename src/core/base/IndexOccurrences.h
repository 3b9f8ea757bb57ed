// The occurrence index kept beside a base (NAME.idx), so that opening a base maps it instead
// of converting the .num and scattering every position again: the numeric text as charg1
// holds it (line ends numbered, delimiters as their punctuation articles), then each
// article's first slot, then the positions of every article in code order. A derived file:
// written after a loading that read the .num, mapped read-only by the next ones, ignored
// and rebuilt when it is missing, stale (the .num, the .dic or the counts differ from those
// it was built from) or damaged. Its text is checked (codes in range, checksum) as it is
// mapped; its positions are checked article by article when first used (charg1).
// Depends on util only. Little-endian machines only (elsewhere no index is kept).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvix {

// Sums over 32-bit words that tell a changed, moved or missing word: `a` the words, `s` each
// word weighted by its distance to the end. Pieces summed apart are joined in text order.
struct SommeMots {
    uint64_t a = 0, s = 0;
    int64_t n = 0;
    void ajoute(const int32_t *mots, size_t nb);
    void joint(const SommeMots &suite);
    bool operator==(const SommeMots &) const = default;
};

// A 64-bit hash of bytes (the .dic).
uint64_t hacheOctets(const char *octets, size_t nb);

// What ties an index to the base it was built from.
struct SourceIndex {
    int64_t numTaille = 0, numMtimeNs = 0, numCtimeNs = 0;
    uint64_t numInode = 0, numDevice = 0;
    uint64_t dicHache = 0;
    int64_t dicTaille = 0;
    int64_t nbitem = 0, nbart = 0, limd = 0;
    bool operator==(const SourceIndex &) const = default;
};

// The .num's identity as `fstat` gives it, with the .dic's hash and the .par's counts.
bool sourceDuNum(int fdNum, SourceIndex &source);

// The header of NAME.idx (4096 bytes on disk, this record first).
struct EnteteIndex {
    char magie[8] = {};
    uint64_t version = 0;
    SourceIndex source;
    int64_t nbLignes = 0, nbPositions = 0;
    int64_t construitNs = 0; // when the index was built (CLOCK_REALTIME)
    SommeMots sommeNum;      // the .num's words, as read
    SommeMots sommeTexte;    // the text section
    uint64_t controle = 0;   // hash of the bytes before it

    // Offsets and total size of the file for these counts.
    int64_t offsetTexte() const;
    int64_t offsetDebuts() const;
    int64_t offsetPositions() const;
    int64_t tailleFichier() const;
    // The .num was changed so shortly before the index was built that a later change within
    // the same time stamp would go unseen: the .num's sum must be checked before trusting it.
    bool recent() const;
    void scelle(); // sets magie, version and controle
    bool scelleValide() const;
};

// Reads and checks the header of an open index (magic, version, control, counts, the file's
// size); false for anything else.
bool lisEnteteIndex(int fd, EnteteIndex &entete);
// Writes the header in place (under the folder's lock: readers read it under the same lock).
bool reecritEnteteIndex(const std::string &chemin, int fdLu, EnteteIndex entete);

// Removes the index of the base `cheminBase` (its path without extension) once the base was
// replaced: it would only be found stale, and its room is given back now.
void retireIndex(const std::string &cheminBase);

// Writes NAME.idx beside the base through an unnamed temporary file renamed over the old
// one; false (nothing replaced) when the folder refuses it.
bool ecritIndex(const std::string &chemin, EnteteIndex entete, const int32_t *texte,
                const int32_t *debuts, const int32_t *positions);

// A read-only mapping of an index's sections: the text mapped and read at once, the
// positions mapped and read when used.
class ProjectionIndex {
  public:
    ProjectionIndex() = default;
    ~ProjectionIndex();
    ProjectionIndex(const ProjectionIndex &) = delete;
    ProjectionIndex &operator=(const ProjectionIndex &) = delete;

    bool projette(int fd, const EnteteIndex &entete);
    const int32_t *texte() const { return m_texte; }
    const int32_t *debuts() const { return m_debuts; }
    const int32_t *positions() const { return m_positions; }

  private:
    void *m_zone = nullptr;
    size_t m_taille = 0;
    const int32_t *m_texte = nullptr, *m_debuts = nullptr, *m_positions = nullptr;
};

} // namespace morvix
