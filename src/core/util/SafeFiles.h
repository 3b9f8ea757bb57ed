// Opening the files the system writes without following a symbolic link planted under a
// fixed name, telling whether two paths are one file, and the French wording of the causes
// of a failed file operation. POSIX only.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace morvix {

// Opens `path` for writing (created, then truncated or appended to), refusing a symbolic
// link as its last component. The descriptor, or -1 with errno set.
int openForWriting(const std::string &path, bool append);

// The errno value of a file that is not a regular one (a device, a FIFO, a socket).
inline constexpr int kPasFichierOrdinaire = ENODEV;

// Opens `path` for reading only if it is a regular file, without waiting on a FIFO nor
// touching a device. The descriptor, or -1 with errno set (kPasFichierOrdinaire, EISDIR ...);
// `size`, when given, receives the opened file's size.
int openRegularForReading(const std::string &path, int64_t *size = nullptr);
// The same as a stdio stream read in binary; null with errno set.
std::FILE *fopenRegular(const std::string &path);

// Reads the whole of the regular file `path` into `out`, refusing one over `maxBytes`; false
// with errno set otherwise (as openRegularForReading, EFBIG for a file too large).
bool readRegularFile(const std::string &path, int64_t maxBytes, std::string &out);

// The device and inode of a file.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId &) const = default;
};
// `followLink` false looks at a symbolic link itself, which a rename replaces harmlessly.
std::optional<FileId> fileId(const std::string &path, bool followLink = true);
// The same for an open file.
std::optional<FileId> fileIdOf(int fd);

// The folder part of a path ("" for the current folder), ending with '/' when not empty.
std::string folderOf(const std::string &path);

// The cause of a failed open or write, in French ("c'est un lien symbolique", ...).
std::string causeOf(int error);

// Why `name` cannot name the files of a base (French), or "" when it can: a base name is
// a file name, without folder or control character.
std::string baseNameProblem(const std::string &name);

// Writes all of `size` bytes at `offset`; false on a write error or a full disk.
bool writeAllAt(int fd, const void *data, size_t size, int64_t offset);
// Reads up to `size` bytes at `offset`; the number read, or -1.
int64_t readAt(int fd, void *data, size_t size, int64_t offset);

} // namespace morvix
