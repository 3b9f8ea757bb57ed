// The narrow interface of the documents module (libmorvix_documents.so), which holds every
// call to poppler's C++ library and to libgsf, so that the programs do not load these
// libraries (and the thirty they bring) at start-up. C linkage and plain types only;
// ModuleDocuments loads it on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" {

// Raised whenever a member's signature or meaning changes.
#define MORVIX_DOCUMENTS_INTERFACE 1
#define MORVIX_DOCUMENTS_ENTREE "morvix_documents"

enum MorvixStatutPdf { MORVIX_PDF_OK = 0, MORVIX_PDF_ILLISIBLE = 1, MORVIX_PDF_VERROUILLE = 2 };

struct MorvixDocuments {
    int32_t version; // MORVIX_DOCUMENTS_INTERFACE
    const char *versionPoppler;
    const char *versionGsf;
    // The text of each page in order (UTF-8, poppler's raw order), of the file `chemin` when
    // `donnees` is null, else of the `taille` bytes at `donnees`. `page` returns 0 to stop.
    int (*extraitPdf)(const char *chemin, const char *donnees, int taille,
                      int (*page)(void *contexte, const char *texte, size_t n), void *contexte);
    // A compound file read from `f` (taken over, closed with the handle or on failure);
    // null when it is not one.
    void *(*ouvreCompose)(const char *chemin, std::FILE *f);
    int64_t (*tailleCompose)(void *compose);
    // The first `n` bytes of the top-level stream `nom` into `tampon`; 0 when the stream is
    // missing, a storage, shorter than `n` or unreadable.
    int (*debutCompose)(void *compose, const char *nom, unsigned char *tampon, size_t n);
    void (*fermeCompose)(void *compose);
};

typedef const MorvixDocuments *(*MorvixEntreeDocuments)(void);

} // extern "C"
