// The documents module: the calls to poppler's C++ library (PDF text) and to libgsf (the
// streams of compound files) behind InterfaceDocuments.h.
#include "import/InterfaceDocuments.h"

#include <memory>
#include <string>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>
#include <poppler/cpp/poppler-version.h>

namespace {

// Discards poppler's diagnostic messages; it is installed before each load in extraitPdf.
void silence(const std::string &, void *) {}

// Reads from the file when donnees is null, otherwise from taille bytes of memory. It calls page
// once per page with that page's UTF-8 text in raw order; a page that cannot be created gives
// empty text. A zero return from the callback stops the loop, and the result is still
// MORVIX_PDF_OK.
int extraitPdf(const char *chemin, const char *donnees, int taille,
               int (*page)(void *, const char *, size_t), void *contexte) {
    poppler::set_debug_error_function(silence, nullptr);
    std::unique_ptr<poppler::document> d(
        donnees == nullptr ? poppler::document::load_from_file(chemin)
                           : poppler::document::load_from_raw_data(donnees, taille));
    if (!d)
        return MORVIX_PDF_ILLISIBLE;
    // A document that needs a password yields no text at all.
    if (d->is_locked())
        return MORVIX_PDF_VERROUILLE;
    const int n = d->pages();
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<poppler::page> p(d->create_page(i));
        poppler::byte_array utf8;
        if (p)
            utf8 = p->text(p->page_rect(), poppler::page::raw_order_layout).to_utf8();
        if (page(contexte, utf8.data(), utf8.size()) == 0)
            break;
    }
    return MORVIX_PDF_OK;
}

// What libgsf says of a damaged file goes nowhere: such a file only tells nothing.
void initialiseGsf() {
    // The lambda runs once per process (initialisation of a local static is thread-safe), so
    // gsf_init runs and the handlers are installed only once.
    static const bool pret = [] {
        gsf_init();
        for (const char *domaine : {"libgsf", "libgsf:msole"})
            g_log_set_handler(
                domaine,
                static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE |
                                            G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG),
                [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr);
        return true;
    }();
    (void)pret;
}

struct Compose {
    GsfInfile *fichier = nullptr;
    int64_t taille = 0;
};

void *ouvreCompose(const char *chemin, std::FILE *f) {
    initialiseGsf();
    // With keep_open FALSE the input closes f when it is freed, and on failure f is closed here,
    // so the caller never closes f itself.
    GsfInput *source = gsf_input_stdio_new_FILE(chemin, f, FALSE);
    if (source == nullptr) {
        std::fclose(f);
        return nullptr;
    }
    auto *c = new Compose;
    c->taille = gsf_input_size(source);
    // Can be null when the file is not a compound file. debutCompose then reads nothing, while
    // tailleCompose still reports the size.
    c->fichier = gsf_infile_msole_new(source, nullptr);
    g_object_unref(source);
    return c;
}

int64_t tailleCompose(void *compose) { return static_cast<Compose *>(compose)->taille; }

// Copies the first n bytes of the named stream into tampon. It returns 1 only when the stream
// exists, is not a storage, holds at least n bytes and the read succeeds; every other case returns
// 0.
int debutCompose(void *compose, const char *nom, unsigned char *tampon, size_t n) {
    GsfInfile *fichier = static_cast<Compose *>(compose)->fichier;
    if (fichier == nullptr)
        return 0;
    GsfInput *flux = gsf_infile_child_by_name(fichier, nom);
    if (flux == nullptr)
        return 0;
    // A storage of that name holds no bytes of its own.
    const bool dossier = GSF_IS_INFILE(flux) && gsf_infile_num_children(GSF_INFILE(flux)) >= 0;
    const bool lu = !dossier && n > 0 && gsf_input_size(flux) >= static_cast<gsf_off_t>(n) &&
                    gsf_input_read(flux, n, tampon) != nullptr;
    g_object_unref(flux);
    return lu ? 1 : 0;
}

void fermeCompose(void *compose) {
    auto *c = static_cast<Compose *>(compose);
    if (c->fichier != nullptr)
        g_object_unref(c->fichier);
    delete c;
}

} // namespace

// Exported entry point, looked up by name. The table and the version strings are function statics,
// so the returned pointer and its c_str pointers stay valid while the module is loaded.
extern "C" __attribute__((visibility("default"))) const MorvixDocuments *morvix_documents() {
    static const std::string poppler = poppler::version_string();
    static const std::string gsf = std::to_string(libgsf_major_version) + "." +
                                   std::to_string(libgsf_minor_version) + "." +
                                   std::to_string(libgsf_micro_version);
    static const MorvixDocuments interface {
        MORVIX_DOCUMENTS_INTERFACE, poppler.c_str(), gsf.c_str(), extraitPdf, ouvreCompose,
            tailleCompose, debutCompose, fermeCompose
    };
    return &interface;
}
