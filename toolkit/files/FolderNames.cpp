/*
 * Decides how one folder tells its entry names apart, and answers questions through that decision.
 * The constructor first probes the folder by making a hidden random file and looking it up in
 * capitals; only when no entry can be made does it judge from the file system type and the ext4
 * case-folding flag. That choice makes key() either fold names or keep their bytes, and entryKeys
 * and isThisFolder both compare through key(). listedSpelling is static and always folds, to find
 * the one listed spelling of a name.
 */
#include "toolkit/files/FolderNames.h"

#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

namespace tk {

namespace {

constexpr long fuseMagic = 0x65735546, msdosMagic = 0x4d44, exfatMagic = 0x2011BAB0;

std::string joined(const std::string& folder, const std::string& name) {
    // The root adds no second slash: joined("/", "a") gives "/a", while joined("/x", "a") gives
    // "/x/a".
    return (folder == "/" ? "" : folder) + "/" + name;
}

// Unicode case folding of the name in its composed form, whatever the locale.
std::string folded(const std::string& name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()))
        .normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .toStdString();
}

// Whether a fresh lower-case entry is found under its capitals; nothing when
// no entry can be made.
std::optional<bool> probeFolding(const std::string& folder) {
    // One generator per thread, seeded once, so probes running in several threads share no state.
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string name = ".tessivo-case-";
        for (int i = 0; i < 8; ++i)
            name += char(letter(random));
        const std::string path = joined(folder, name);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A taken name only means trying another random one; any other failure (a missing or
            // read-only folder) ends the probe, and the caller falls back to mayFoldCase.
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        ::close(fd);
        std::string capitals = name;
        for (char& c : capitals)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        struct stat st {};
        // The file was made under lower-case letters alone, so finding the all-capitals name means
        // the folder matched it ignoring case.
        const bool folds = ::lstat(joined(folder, capitals).c_str(), &st) == 0;
        ::unlink(path.c_str());
        return folds;
    }
    return std::nullopt;
}

// What the file system tells of folding case: FAT and exFAT always fold it,
// FUSE drivers may, ext4 does in folders marked so.
bool mayFoldCase(const std::string& folder) {
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return true;
    if (fs.f_type == fuseMagic || fs.f_type == msdosMagic || fs.f_type == exfatMagic)
        return true;
#ifdef FS_CASEFOLD_FL
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    // The flag counts only when the folder opens and the ioctl succeeds; any failure counts as not
    // folding.
    const bool marked = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL);
    if (fd >= 0)
        ::close(fd);
    return marked;
#else
    return false;
#endif
}

std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    // A path that cannot be resolved is kept as given, so isThisFolder can still compare its
    // spelling.
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

} // namespace

FolderNames::FolderNames(const std::string& folder) : folder_(folder), realFolder_(realPath(folder)) {
    const std::optional<bool> probed = probeFolding(folder);
    // The probe's answer wins; the file-system guess is used only when the probe could make no
    // entry.
    folds_ = probed ? *probed : mayFoldCase(folder);
    struct statfs fs {};
    // A failed statfs also clears inodesHold_, so isThisFolder then compares real paths instead of
    // inodes.
    inodesHold_ = ::statfs(folder.c_str(), &fs) == 0 && fs.f_type != fuseMagic;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
}

std::string FolderNames::key(const std::string& name) const {
    return folds_ ? folded(name) : name;
}

std::unordered_set<std::string> FolderNames::entryKeys() const {
    std::unordered_set<std::string> keys;
    if (DIR* dir = ::opendir(folder_.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            keys.insert(key(entry->d_name));
        ::closedir(dir);
    }
    return keys;
}

bool FolderNames::isThisFolder(const std::string& folderPath) const {
    struct stat st {};
    // A path that cannot be stat'ed, or that lies on another device, is never this folder.
    if (::stat(folderPath.c_str(), &st) != 0 || st.st_dev != device_)
        return false;
    if (inodesHold_ && st.st_ino == inode_)
        return true;
    return key(realPath(folderPath)) == key(realFolder_);
}

std::optional<std::string> FolderNames::listedSpelling(const std::string& folder, const std::string& name) {
    struct stat st {};
    // lstat comes first, so a name that finds no entry answers nothing, even if some listed name
    // folds to it.
    if (::lstat(joined(folder, name).c_str(), &st) != 0)
        return std::nullopt;
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    // An exact byte match is preferred to any folded one, since it is surely the entry lstat
    // found.
    for (const std::string& listed : names)
        if (listed == name)
            return name;
    std::vector<std::string> alike;
    const std::string wanted = folded(name);
    for (const std::string& listed : names)
        if (folded(listed) == wanted)
            alike.push_back(listed);
    // Only one other spelling is surely the entry found; of several, none is known to be.
    return alike.size() == 1 ? alike.front() : name;
}

} // namespace tk
