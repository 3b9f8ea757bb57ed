/*
 * Creates the working file for a write that ends with a rename over its target. create first tries
 * an unnamed O_TMPFILE file in the target's folder, and falls back to createNamed where that
 * fails. giveName can later link an unnamed file under a name. A name is either a random suffix,
 * tried up to 100 times, or a process name from Provisoires, which is registered for removal on a
 * signal until handOver forgets it. m_path is empty while the file is unnamed. The destructor
 * closes the file and unlinks any name still held. syncData and syncFolder make the data and the
 * folder entries durable.
 */
#include "util/TempFile.h"

#include "util/Provisoires.h"
#include "util/SafeFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace morvix {

namespace {

// Six characters for a name given under the folder's lock (giveName), seven for one made
// at creation where the folder cannot hold unnamed files, so that FileCommit's clean-up of
// names left by killed processes can tell them apart.
std::string uniqueSuffix(int length = 6) {
    // Each thread has its own generator, seeded once, so threads share no state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s = ".tmp-";
    for (int i = 0; i < length; ++i)
        s += kChars[generator() % (sizeof kChars - 1)];
    return s;
}

std::string folderOrDot(const std::string &target) {
    std::string folder = folderOf(target);
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

TempFile::~TempFile() {
    close();
    // After a successful rename the caller has already called handOver, which cleared m_path, so
    // the renamed file is not removed here.
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    handOver();
}

void TempFile::handOver() {
    if (m_naming == TempName::Process && !m_path.empty())
        OublieProvisoire(m_path);
    m_path.clear();
}

void TempFile::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool TempFile::create(const std::string &target, bool anonymous, std::string &error) {
    // Reusing the object first closes the previous descriptor and drops its name.
    close();
    handOver();
    m_target = target;
    // What killed runs left goes before a new file takes room beside it.
    if (m_naming == TempName::Process)
        NettoieProvisoires(target);
#ifdef O_TMPFILE
    // O_TMPFILE opens the folder itself and yields a file with no name. Where the file system
    // refuses, the code falls back to a named creation.
    m_fd = ::open(folderOrDot(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (m_fd >= 0)
        return true;
#endif
    if (!createNamed(error))
        return false;
    // In the named fallback an anonymous file loses its name at once, which makes it behave like
    // an unnamed one.
    if (anonymous) {
        ::unlink(m_path.c_str());
        handOver();
    }
    return true;
}

bool TempFile::createNamed(std::string &error) {
    if (m_naming == TempName::Process) {
        std::string path;
        m_fd = CreeProvisoire(m_target, path);
        if (m_fd < 0) {
            error = "le fichier temporaire " + path + " ne peut être créé (" + causeOf(errno) + ")";
            return false;
        }
        m_path = path;
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = m_target + uniqueSuffix(7);
        // O_EXCL with O_NOFOLLOW never opens an existing file, nor a link planted under the name.
        // Only EEXIST leads to another try.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd >= 0) {
            m_path = path;
            return true;
        }
        if (errno != EEXIST) {
            error = "le fichier temporaire " + path + " ne peut être créé (" + causeOf(errno) + ")";
            return false;
        }
    }
    error = "aucun nom de fichier temporaire libre pour " + m_target;
    return false;
}

bool TempFile::giveName(std::string &error) {
    // A file that already has a name needs nothing more.
    if (!m_path.empty())
        return true;
    if (m_fd < 0) {
        error = "fichier temporaire fermé";
        return false;
    }
    if (m_naming == TempName::Process) {
        std::string path;
        if (!LieProvisoire(m_fd, m_target, path)) {
            error = "le fichier temporaire " + path + " ne peut être créé (" + causeOf(errno) + ")";
            return false;
        }
        m_path = path;
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = m_target + uniqueSuffix();
        if (linkOpenFile(m_fd, path)) {
            m_path = path;
            return true;
        }
        if (errno != EEXIST) {
            error = "le fichier temporaire " + path + " ne peut être créé (" + causeOf(errno) + ")";
            return false;
        }
    }
    error = "aucun nom de fichier temporaire libre pour " + m_target;
    return false;
}

bool linkOpenFile(int fd, const std::string &path) {
    // Through /proc for an unprivileged process, else AT_EMPTY_PATH where it is allowed.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // AT_SYMLINK_FOLLOW makes linkat link the open file that /proc/self/fd/N points to, not that
    // entry itself.
    int r = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    // EEXIST is returned as it is, so that the caller tries another name. Any other failure, such
    // as no /proc, falls back to AT_EMPTY_PATH, which Linux allows only to a privileged process.
    if (r != 0 && errno != EEXIST)
        r = ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    return r == 0;
}

bool syncData(int fd) {
    int r;
    do {
        r = ::fdatasync(fd);
    } while (r != 0 && errno == EINTR);
    // fdatasync flushes the data and only the metadata needed to read it back, such as the size.
    return r == 0 || errno == EINVAL || errno == EROFS; // files that cannot be synced
}

bool syncFolder(const std::string &folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    // errno is kept across close so that a caller who gets false sees why fsync failed.
    const int cause = errno;
    ::close(fd);
    errno = cause;
    return ok;
}

} // namespace morvix
