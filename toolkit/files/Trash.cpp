#include "toolkit/files/Trash.h"

#include "toolkit/files/FileName.h"
#include "toolkit/files/FolderNames.h"
#include "toolkit/files/PosixFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tk::trash {

namespace {

constexpr char infoExtension[] = ".trashinfo";
// Numbered names tried before names with random characters, and those tried in all.
constexpr int numberedAttempts = 100, attempts = 200;

std::string joined(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string dataHome() {
    const std::string data = absoluteVariable("XDG_DATA_HOME");
    if (!data.empty())
        return data;
    const std::string home = absoluteVariable("HOME");
    return (home.empty() ? std::string() : home) + "/.local/share";
}

// A folder of this user's that is no link, made (0700) where it is missing.
bool ownFolder(const std::string& path) {
    ::mkdir(path.c_str(), 0700);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The device of the nearest folder of path that exists.
std::optional<dev_t> deviceAt(std::string path) {
    struct stat st {};
    while (::stat(path.c_str(), &st) != 0) {
        if (path == "/")
            return std::nullopt;
        path = posix::folderOf(path);
    }
    return st.st_dev;
}

// The path with every name spelt as its folder lists it.
std::string listedPath(const std::string& path) {
    std::string listed = "/";
    std::size_t start = 1;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        listed = joined(listed, FolderNames::listedSpelling(listed, name).value_or(name));
        start = end + 1;
    }
    return listed;
}

std::string realFolder(const std::string& folder) {
    char buffer[PATH_MAX];
    return ::realpath(folder.c_str(), buffer) ? std::string(buffer) : folder;
}

// The top folder of the disk that holds folder: the last one up on that device.
std::string topOf(std::string folder, dev_t device) {
    struct stat st {};
    while (folder != "/") {
        const std::string up = posix::folderOf(folder);
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device)
            break;
        folder = up;
    }
    return folder;
}

struct TrashFolder {
    std::string root;   // holds files/ and info/
    std::string topdir; // the paths recorded are relative to it; empty for the home trash
};

std::optional<TrashFolder> trashFor(const std::string& folder, dev_t device) {
    const std::string uid = std::to_string(::geteuid());
    std::optional<TrashFolder> trash;
    const std::string home = dataHome() + "/Trash";
    if (deviceAt(dataHome()) == device) {
        // A file on the home trash's disk goes there or nowhere.
        std::error_code ignored;
        std::filesystem::create_directories(dataHome(), ignored);
        if (ownFolder(home))
            trash = TrashFolder{home, ""};
    } else {
        const std::string top = topOf(realFolder(folder), device);
        const std::string shared = joined(top, ".Trash");
        struct stat st {};
        // The administrator's trash counts only as a sticky folder that is no link.
        if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
            ownFolder(joined(shared, uid)))
            trash = TrashFolder{joined(shared, uid), top};
        else if (ownFolder(joined(top, ".Trash-" + uid)))
            trash = TrashFolder{joined(top, ".Trash-" + uid), top};
    }
    if (trash && ownFolder(trash->root + "/files") && ownFolder(trash->root + "/info") &&
        deviceAt(trash->root + "/files") == device)
        return trash;
    return std::nullopt;
}

// Percent-encoded as a URL's path: every byte but unreserved characters and "/".
std::string encoded(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (std::isalnum(b) && b < 0x80)
            out += c;
        else if (c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += c;
        else
            out += {'%', hex[b >> 4], hex[b & 15]};
    }
    return out;
}

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The name the attempt tries in the trash: the file's own name, then numbered, then with random characters.
std::string trashName(const std::string& name, int attempt) {
    constexpr std::size_t room = maxNameBytes - (sizeof infoExtension - 1);
    if (attempt < numberedAttempts)
        return numberedName(name, attempt + 1, room);
    thread_local std::mt19937 random{std::random_device{}()};
    return numberedName(name, int(random() % 900000000) + 100000000, room);
}

// Writes the info file under a name no other holds; False when the name is taken (errno EEXIST) or no file
// could be written.
bool writeInfo(const std::string& infoPath, const std::string& recordedPath) {
    const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string text =
        "[Trash Info]\nPath=" + encoded(recordedPath) + "\nDeletionDate=" + deletionDate() + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(infoPath.c_str());
        errno = EIO;
    }
    return written;
}

} // namespace

std::optional<std::string> moveToTrash(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    const std::string folder = listedPath(realFolder(posix::folderOf(path)));
    const std::string name = FolderNames::listedSpelling(folder, nameOf(path)).value_or(nameOf(path));
    const std::optional<TrashFolder> trash = trashFor(folder, st.st_dev);
    if (!trash)
        return std::nullopt;
    const std::string source = joined(folder, name);
    const std::string recorded =
        trash->topdir.empty() ? source : source.substr(trash->topdir == "/" ? 1 : trash->topdir.size() + 1);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::string inTrash = trashName(name, attempt);
        const std::string info = trash->root + "/info/" + inTrash + infoExtension;
        if (!writeInfo(info, recorded)) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        const std::string target = trash->root + "/files/" + inTrash;
        const int error = posix::renameNoReplace(source, target);
        if (error == 0) {
            posix::syncFolder(trash->root + "/files");
            posix::syncFolder(folder);
            return target;
        }
        ::unlink(info.c_str());
        if (error != EEXIST && error != ENOTEMPTY)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tk::trash
