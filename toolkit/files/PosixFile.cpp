#include "toolkit/files/PosixFile.h"

#include "toolkit/files/FileName.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk::posix {

namespace {

constexpr std::size_t randomBytes = 6;
// How the temporaries of writers end; a file of that form that no writer holds
// was left by one that died.
constexpr std::string_view temporaryEnd = ".partial";

std::atomic<bool> namedOnly{false};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Makes an entry next to target under a hidden name, "." target "." six random
// characters and the ending, trying fresh names while make(name) fails because
// the name is taken (errno EEXIST). Returns the name made, or empty when none could be.
std::string underFreshHiddenName(const std::string& target, std::string_view ending,
                                 const std::function<bool(const std::string&)>& make) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    const std::string folder = folderOf(target);
    const std::string name = target.substr(target.rfind('/') + 1);
    const std::size_t addedBytes = 2 + randomBytes + ending.size(); // and the leading "."
    const std::string stem =
        (folder == "/" ? "" : folder) + "/." + nameWithin(name, maxNameBytes - 1 - addedBytes) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string hidden = stem;
        for (std::size_t i = 0; i < randomBytes; ++i)
            hidden += letters[pick(random)];
        hidden += ending;
        if (make(hidden))
            return hidden;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// Whether name has the form of a writer's temporary.
bool isTemporaryName(std::string_view name) {
    if (name.size() < 3 + randomBytes + temporaryEnd.size() || name[0] != '.' ||
        !name.ends_with(temporaryEnd))
        return false;
    const std::size_t randomAt = name.size() - temporaryEnd.size() - randomBytes;
    const std::string_view random = name.substr(randomAt, randomBytes);
    return name[randomAt - 1] == '.' && std::all_of(random.begin(), random.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Locks the temporary file fd for as long as its writer lives, and checks that
// it still has the name it was made under: a removal of abandoned temporaries
// may have taken it in the moment between. Where the file system has no locks,
// no temporary is ever found abandoned, so none is at risk.
bool holdsItsName(int fd, const std::string& name) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(opened, named);
}

// Removes the temporary files in folder that no living writer holds: those of
// writers killed in the middle of a write, which could not remove their own.
void removeAbandonedTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened;
        struct stat named;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The same name to a folder that ignores case, in any language: Unicode case
// folding of the composed form, whatever the locale.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    const auto folded = [](const std::string& name) {
        return QString::fromUtf8(name.data(), qsizetype(name.size()))
            .normalized(QString::NormalizationForm_C);
    };
    return folded(a).compare(folded(b), Qt::CaseInsensitive) == 0;
}

// True when the folder lists an entry of exactly these bytes.
bool listsEntry(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return true; // cannot tell: counts as there
    bool found = false;
    while (const dirent* entry = ::readdir(dir))
        if (name == entry->d_name) {
            found = true;
            break;
        }
    ::closedir(dir);
    return found;
}

enum class NameHolder { nothing, anotherFile, theFileItself };

// What holds the name to before from is renamed to it. On a folder that
// ignores case "img.jpg" finds "IMG.JPG": when that is from itself under
// another spelling, the name is free for it; any other holder takes it.
NameHolder holderOf(const std::string& from, const std::string& to) {
    struct stat st;
    if (::lstat(to.c_str(), &st) != 0)
        return errno == ENOENT ? NameHolder::nothing : NameHolder::anotherFile;
    const std::string folder = folderOf(to);
    if (folderOf(from) != folder || !sameIgnoringCase(nameOf(from), nameOf(to)) ||
        listsEntry(folder, nameOf(to)))
        return NameHolder::anotherFile;
    return NameHolder::theFileItself;
}

// A name that differs only in case, on a folder that ignores case: renamed to
// a fresh hidden name first, since the folder takes the new name for the old.
// Put back when the second step is refused.
int renameThroughHiddenName(const std::string& from, const std::string& to) {
    int error = 0;
    // Not named as a writer's temporary: the file is the user's, never left for removal.
    const std::string hidden = underFreshHiddenName(to, "", [&](const std::string& name) {
        error = renameNoReplace(from, name);
        errno = error;
        return error == 0;
    });
    if (hidden.empty())
        return error ? error : EEXIST;
    error = renameNoReplace(hidden, to);
    if (error != 0)
        renameNoReplace(hidden, from);
    return error;
}

// link() refuses on this file system, as opposed to refusing this name.
bool linksUnsupported(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

} // namespace

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int renameNoReplace(const std::string& from, const std::string& to) {
    if (holderOf(from, to) == NameHolder::theFileItself)
        return renameThroughHiddenName(from, to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    // The file system cannot rename without replacing: link() refuses an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0)
            return 0;
        const int unlinkError = errno;
        ::unlink(to.c_str());
        return unlinkError;
    }
    const int linkError = errno;
    if (!linksUnsupported(linkError))
        return linkError;
    // Nor links (FUSE sticks, folders): a plain rename, once the name is seen free just before.
    if (holderOf(from, to) != NameHolder::nothing)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

bool readAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.append(buffer, std::size_t(got));
    }
}

PendingFile::PendingFile(const std::string& targetPath) : target_(targetPath) {
    // The unnamed file is put in place through its /proc link: without /proc it could never be named.
    if (!namedOnly && ::access("/proc/self/fd", X_OK) == 0)
        fd_ = ::open(folderOf(targetPath).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_EX | LOCK_NB); // for the hidden name it may be linked under to replace the target
        return;
    }
    removeAbandonedTemporaries(folderOf(targetPath));
    temp_ = underFreshHiddenName(targetPath, temporaryEnd, [this](const std::string& name) {
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0 || holdsItsName(fd_, name))
            return fd_ >= 0;
        ::close(fd_);
        fd_ = -1;
        errno = EEXIST; // taken from under it: another name
        return false;
    });
}

void PendingFile::writeNamedOnly(bool on) {
    namedOnly = on;
}

PendingFile::~PendingFile() {
    discard();
}

void PendingFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

void PendingFile::write(const char* data, std::size_t size) {
    if (fd_ < 0 || !writeAll(fd_, data, size))
        failed_ = true;
}

bool PendingFile::copyFrom(int fd) {
    char buffer[65536];
    while (fd_ >= 0 && !failed_) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed_ = true;
        else
            write(buffer, std::size_t(got));
    }
    return false;
}

bool PendingFile::finish(mode_t mode) {
    if (fd_ < 0 || failed_)
        return false;
    // A disk that keeps no permissions (FAT) refuses to change them: the file stays as written.
    if (::fchmod(fd_, mode) != 0 && errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP)
        failed_ = true;
    else if (::fsync(fd_) != 0)
        failed_ = true;
    // A named file is put in place by its name: closed now, it costs its
    // placing nothing more (on a FUSE disk, each call waits on the driver).
    if (!failed_ && !temp_.empty()) {
        lock_ = ::dup(fd_); // holds the temporary's lock until it is placed
        if (::close(fd_) != 0)
            failed_ = true;
        fd_ = -1;
    }
    return !failed_;
}

bool PendingFile::place(const std::string& targetPath, bool replace, FolderSync sync) {
    if (failed_ || (fd_ < 0 && temp_.empty()))
        return false;
    target_ = targetPath;
    const bool placed = temp_.empty() ? linkIntoPlace(replace) : renameIntoPlace(replace);
    if (placed) {
        placed_ = true;
        discard();
        if (sync == FolderSync::now)
            syncFolder(folderOf(target_));
    }
    return placed;
}

bool PendingFile::commit(mode_t mode, bool replace) {
    const bool placed = finish(mode) && place(target_, replace);
    discard();
    return placed;
}

// The unnamed file is linked to the target, which refuses an existing entry.
// To replace one, it is linked under a hidden name and renamed over it.
bool PendingFile::linkIntoPlace(bool replace) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST || !replace)
        return false;
    // Removed by discard() unless the rename takes it.
    temp_ = underFreshHiddenName(target_, temporaryEnd, [&](const std::string& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
    return !temp_.empty() && renameIntoPlace(true);
}

bool PendingFile::renameIntoPlace(bool replace) {
    const int error = replace ? (::rename(temp_.c_str(), target_.c_str()) == 0 ? 0 : errno)
                              : renameNoReplace(temp_, target_);
    if (error == 0)
        temp_.clear();
    errno = error;
    return error == 0;
}

} // namespace tk::posix
