/*
 * Wraps POSIX file calls so that each one is retried on EINTR and the file's type is checked.
 * openRegularForReading is the one gate for reading: it checks the path with stat, opens it
 * non-blocking, then checks the open descriptor again with fstat. fopenRegular and readRegularFile
 * both go through that gate. fileId and fileIdOf identify a file by its device and inode, and
 * causeOf and baseNameProblem give the French wording. writeAllAt and readAt keep calling the
 * positional calls until the whole request is done.
 */
#include "util/SafeFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvix {

int openForWriting(const std::string &path, bool append) {
    // O_NOFOLLOW makes the open fail with ELOOP when the last component is a symbolic link, and
    // causeOf words that case as a link. The 0666 mode is then reduced by the umask.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int openRegularForReading(const std::string &path, int64_t *size) {
    // What is not a regular file is refused unopened: opening a FIFO lets its writer start,
    // and what it writes would be lost when we close it.
    struct stat avant {};
    // A failed stat is not refused here; the open below reports its own cause (ENOENT, EACCES
    // ...).
    if (::stat(path.c_str(), &avant) == 0 && !S_ISREG(avant.st_mode)) {
        errno = S_ISDIR(avant.st_mode) ? EISDIR : kPasFichierOrdinaire;
        return -1;
    }
    // Non-blocking, so that a FIFO put in its place meanwhile is not waited for; a device is
    // not read.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    // This second check catches a path replaced between stat and open. If fstat itself fails, st
    // stays zeroed, so S_ISDIR is false and the cause given is kPasFichierOrdinaire.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int cause = S_ISDIR(st.st_mode) ? EISDIR : kPasFichierOrdinaire;
        ::close(fd);
        errno = cause;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size)
        *size = static_cast<int64_t>(st.st_size);
    return fd;
}

std::FILE *fopenRegular(const std::string &path) {
    const int fd = openRegularForReading(path);
    std::FILE *f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    // errno is saved around close so that the caller sees why fdopen failed, not the result of
    // close.
    if (f == nullptr && fd >= 0) {
        const int cause = errno;
        ::close(fd);
        errno = cause;
    }
    return f;
}

bool readRegularFile(const std::string &path, int64_t maxBytes, std::string &out) {
    out.clear();
    const int fd = openRegularForReading(path);
    if (fd < 0)
        return false;
    struct stat st {};
    int cause = 0;
    // A file already over maxBytes is refused with EFBIG before any byte is read. Otherwise the
    // reserve sizes out once for the size seen.
    if (::fstat(fd, &st) != 0)
        cause = errno;
    else if (static_cast<int64_t>(st.st_size) > maxBytes)
        cause = EFBIG;
    else
        out.reserve(static_cast<size_t>(st.st_size));
    // Read to the end, not to the size seen: the file may have grown, up to the bound.
    char morceau[1 << 16];
    // The file is read in chunks of 64 KiB. For example, with maxBytes 100000 and a file that has
    // grown to 131072 bytes, the second chunk would bring the total to 131072, so the read fails
    // with EFBIG.
    while (cause == 0) {
        const ssize_t n = ::read(fd, morceau, sizeof morceau);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            cause = errno;
        else if (n == 0)
            break;
        else if (static_cast<int64_t>(out.size()) + n > maxBytes)
            cause = EFBIG;
        else
            out.append(morceau, static_cast<size_t>(n));
    }
    ::close(fd);
    // On any failure out is emptied, so a caller never gets partial content. errno is set after
    // close, so close cannot overwrite it.
    if (cause != 0) {
        out.clear();
        errno = cause;
        return false;
    }
    return true;
}

std::optional<FileId> fileId(const std::string &path, bool followLink) {
    struct stat st {};
    // lstat gives the identity of the link itself, stat the identity of the file it points to.
    if ((followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
        return std::nullopt;
    return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<FileId> fileIdOf(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::string folderOf(const std::string &path) {
    // For example, "a/b/c.txt" gives "a/b/", "/x" gives "/", and "c.txt" gives "".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string causeOf(int error) {
    switch (error) {
    case ELOOP:
        return "c'est un lien symbolique, qui n'est pas suivi";
    case ENOENT:
        return "fichier ou dossier absent";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case EROFS:
        return "système de fichiers en lecture seule";
    case ENOSPC:
    case EDQUOT:
        return "disque plein";
    case EISDIR:
        return "c'est un dossier";
    case EEXIST:
        return "le fichier existe déjà";
    case EIO:
        return "erreur d'entrée-sortie";
    case EFBIG:
        return "fichier trop grand";
    case kPasFichierOrdinaire:
        return "ce n'est pas un fichier ordinaire (périphérique ou tube)";
    default:
        // Any other code gets the C library's own message.
        return std::strerror(error);
    }
}

std::string baseNameProblem(const std::string &name) {
    if (name.empty())
        return "il est vide";
    if (name == "." || name == "..")
        return "il désigne un dossier";
    if (name.find('/') != std::string::npos)
        return "il contient un dossier (barre oblique /)";
    // Bytes 128 and above pass, so accented names in any 8-bit encoding are accepted.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32)
            return "il contient un caractère de contrôle";
    return {};
}

bool writeAllAt(int fd, const void *data, size_t size, int64_t offset) {
    const auto *p = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure so that the loop cannot spin. A full disk
        // shows up as pwrite failing with ENOSPC.
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

int64_t readAt(int fd, void *data, size_t size, int64_t offset) {
    auto *p = static_cast<char *>(data);
    size_t got = 0;
    while (got < size) {
        ssize_t n =
            ::pread(fd, p + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // At the end of the file the count returned is less than size. For example, asking for 10
        // bytes at offset 95 of a 100-byte file returns 5.
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(got);
}

} // namespace morvix
