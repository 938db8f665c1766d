/*
 * A FolderItem holds one normalised absolute native path, and each query stats that path afresh. A
 * folder's entries are read once, sorted naturally and cached in a shared Listing until the
 * folder's device, inode or modification time changes. Items taken from a listing keep it and
 * their 1-based position, so listedAfter steps to neighbours without rereading. expectInTurn
 * records a list of paths for the current long-loop run, and atPath hands out items from it while
 * that run lasts. Renames and moves update the path through moveTo.
 */
#include "toolkit/files/FolderItem.h"

#include "toolkit/core/LongLoop.h"
#include "toolkit/core/Strings.h"
#include "toolkit/files/PosixFile.h"
#include "toolkit/files/Trash.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace tk {

struct FolderItem::Listing {
    std::string folder;
    dev_t device;
    ino_t inode;
    timespec modified;
    std::vector<std::string> names;

    // Device and inode catch a folder replaced at the same path, and the nanosecond part of the
    // modification time catches a change within the same second.
    bool matches(const std::string& path, const struct stat& st) const {
        return folder == path && device == st.st_dev && inode == st.st_ino &&
               modified.tv_sec == st.st_mtim.tv_sec && modified.tv_nsec == st.st_mtim.tv_nsec;
    }
};

namespace {

bool isValidName(const std::string& name) {
    // The separator set is built with an explicit length of 2, since a plain literal would end at
    // the NUL and leave only "/".
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// Joins the components of an absolute path, resolving "." and ".." lexically.
std::string normalise(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= also takes the part after the last slash; ".." at the top stays there, so
    // "/a/../../b" gives "/b".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? "/" : result;
}

std::string joined(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

// Natural order needs a real collation: the C locale compares code units and
// ignores numeric mode, so it falls back to English.
QLocale collationLocale() {
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system;
}

void sortNaturally(std::vector<std::string>& names) {
    QCollator collator(collationLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Entry {
        QCollatorSortKey key;
        std::string name;
    };
    std::vector<Entry> entries;
    entries.reserve(names.size());
    // Each name's sort key is made once, so comparisons do no collation work; numeric mode puts
    // "IMG 2" before "IMG 10".
    for (std::string& name : names)
        entries.push_back(
            {collator.sortKey(QString::fromUtf8(name.data(), qsizetype(name.size()))), std::move(name)});
    // Names that collate alike ("a.jpg", "A.jpg") keep a fixed order by their bytes.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    names.clear();
    for (Entry& entry : entries)
        names.push_back(std::move(entry.name));
}

bool isPlainFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isTrash(const FolderItem& folder) {
    const Ref<FolderItem> trash = SpecialFolder::Trash();
    // The trash counts either as the same item or, by device and inode, as the same folder reached
    // through another path.
    return folder == *trash || folder.sameFileAs(*trash);
}

// Copies a regular file to target through a temporary file; never replaces an existing entry.
bool copyFile(const std::string& source, const std::string& target) {
    // O_NONBLOCK keeps the open of a FIFO from blocking; fstat then turns down anything that is
    // not a regular file.
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    struct stat existing;
    bool copied = false;
    // lstat tests the target entry itself, so even a dangling symbolic link there stops the copy.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::lstat(target.c_str(), &existing) != 0) {
        posix::PendingFile copy(target);
        // The copy gets the source's permission bits less the process umask: 0666 with umask 027
        // gives 0640.
        copied = copy.copyFrom(fd) && copy.commit(st.st_mode & 0777 & ~posix::currentUmask(), false);
    }
    ::close(fd);
    return copied;
}

} // namespace

FolderItem::FolderItem(const std::string& nativePath) {
    // Native calls take the path as a C string and would end it at a NUL.
    if (nativePath.find('\0') != std::string::npos)
        throw UnsupportedOperationException("A file path cannot contain a NUL character.");
    if (!nativePath.empty() && nativePath[0] == '/') {
        path_ = normalise(nativePath);
    } else {
        std::error_code error;
        // A relative path is taken from the current folder; if current_path fails it yields an
        // empty path, and the name is then joined to the root.
        path_ = normalise(std::filesystem::current_path(error).native() + "/" + nativePath);
    }
}

std::string FolderItem::AbsolutePath() const {
    if (path_ == "/")
        return ":";
    std::string text = path_.substr(1);
    // '/' and ':' swap places, so the native "/Users/a:b" reads "Users:a/b"; RuntimeGetFolderItem
    // swaps them back.
    for (char& c : text)
        c = c == '/' ? ':' : c == ':' ? '/' : c;
    return text;
}

Ref<FolderItem> executableFile() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? nullptr : makeRef<FolderItem>(executable.native());
}

Ref<FolderItem> RuntimeGetFolderItem(const std::string& path, int pathMode) {
    if (pathMode != 0)
        throw UnsupportedOperationException("RuntimeGetFolderItem knows only path mode 0.");
    if (path.empty()) {
        const Ref<FolderItem> executable = executableFile();
        // An empty path gives the folder of the running executable, found through /proc/self/exe.
        return executable ? executable->Parent() : nullptr;
    }
    if (path == ":")
        return makeRef<FolderItem>("/");
    std::string native;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        std::string name = path.substr(start, end - start);
        std::replace(name.begin(), name.end(), '/', ':');
        // An empty component, as in "a::b" or after a trailing ":", and any "." or ".." make the
        // whole path fail.
        if (!isValidName(name))
            return nullptr;
        native += "/" + name;
        start = end + 1;
    }
    return FolderItem::atPath(native);
}

Ref<FolderItem> FolderItem::Child(const std::string& name) const {
    if (name.empty())
        return makeRef<FolderItem>(*this);
    if (!isValidName(name))
        return nullptr;
    return makeRef<FolderItem>(joined(path_, name));
}

Ref<FolderItem> FolderItem::Parent() const {
    if (path_ == "/")
        return nullptr;
    return makeRef<FolderItem>(posix::folderOf(path_));
}

bool FolderItem::Exists() const {
    struct stat st;
    // lstat, so a dangling symbolic link exists; Directory uses stat and follows links to folders.
    return ::lstat(path_.c_str(), &st) == 0;
}

bool FolderItem::Directory() const {
    struct stat st;
    return ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderItem::Name() const {
    return path_ == "/" ? path_ : path_.substr(path_.rfind('/') + 1);
}

void FolderItem::setName(const std::string& newName) {
    // Renaming the root, to an invalid name or to the current name does nothing.
    if (path_ == "/" || !isValidName(newName) || newName == Name())
        return;
    const std::string target = joined(posix::folderOf(path_), newName);
    // renameNoReplace never overwrites an entry; only on success does the item follow the file,
    // otherwise it stays unchanged.
    if (posix::renameNoReplace(path_, target) == 0)
        moveTo(target);
}

std::string FolderItem::DisplayName() const {
    return shownText(Name());
}

std::shared_ptr<const FolderItem::Listing> FolderItem::listing(bool reread) const {
    std::lock_guard lock(cache_.mutex);
    struct stat st;
    // The cache is reused only for the same path whose stat still matches; reread skips that test.
    if (!reread && cache_.listing && ::stat(path_.c_str(), &st) == 0 && cache_.listing->matches(path_, st))
        return cache_.listing;
    // The old listing is dropped first, so a failed read leaves none in the cache.
    cache_.listing.reset();
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The folder's state is taken before reading it, so a change during the read shows as a new one.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    // fdopendir takes ownership of fd on success, so closedir closes it; on failure it is closed
    // by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return nullptr;
    }
    auto read = std::make_shared<Listing>(Listing{path_, st.st_dev, st.st_ino, st.st_mtim, {}});
    // Hidden names are items like any other; "." and ".." are none.
    while (const dirent* entry = ::readdir(dir))
        if (std::string_view name = entry->d_name; name != "." && name != "..")
            read->names.emplace_back(name);
    ::closedir(dir);
    sortNaturally(read->names);
    // The listing is shared, so items already handed out keep theirs after the cache moves on.
    cache_.listing = read;
    return read;
}

int FolderItem::Count() const {
    // Reread when the folder changed: a loop over Count and Item reads a large folder once.
    const auto names = listing(false);
    return names ? int(names->names.size()) : 0;
}

Ref<FolderItem> FolderItem::Item(int index) const {
    return listedItem(listing(false), index);
}

Ref<FolderItem> FolderItem::listedAfter(int places) const {
    // Negative steps, and items that came from no listing, give nullptr; places 0 gives a new item
    // at the same position.
    return places >= 0 ? listedItem(listedIn_, listedAt_ + places) : nullptr;
}

Ref<FolderItem> FolderItem::listedItem(const std::shared_ptr<const Listing>& listing, int position) {
    if (!listing || position < 1 || std::size_t(position) > listing->names.size())
        return nullptr;
    // Files expected in turn are listed by their whole paths, in no folder.
    const std::string& name = listing->names[std::size_t(position) - 1];
    auto item = makeRef<FolderItem>(listing->folder.empty() ? name : joined(listing->folder, name));
    item->listedIn_ = listing;
    item->listedAt_ = position;
    return item;
}

namespace {
// The files expected in turn, for the run of long loops that expects them.
struct ExpectedFiles {
    std::mutex mutex;
    int loopRun = 0;
    std::shared_ptr<const void> listing;
    std::unordered_map<std::string, int> positions; // the first of each path's
};

ExpectedFiles& expectedFiles() {
    static ExpectedFiles expected;
    return expected;
}
} // namespace

void FolderItem::expectInTurn(const std::vector<std::string>& nativePaths) {
    auto listing = std::make_shared<Listing>(Listing{"", 0, 0, {}, nativePaths});
    std::unordered_map<std::string, int> positions;
    for (std::size_t i = 0; i < nativePaths.size(); ++i)
        positions.emplace(nativePaths[i], int(i) + 1);
    ExpectedFiles& expected = expectedFiles();
    std::lock_guard lock(expected.mutex);
    expected.loopRun = currentLongLoopRun();
    expected.listing = std::move(listing);
    expected.positions = std::move(positions);
}

Ref<FolderItem> FolderItem::atPath(const std::string& nativePath) {
    ExpectedFiles& expected = expectedFiles();
    std::lock_guard lock(expected.mutex);
    // A list registered while no long loop ran, run 0, is dropped at the first atPath after it;
    // any other list is dropped once its run has ended.
    if (expected.listing && (expected.loopRun == 0 || expected.loopRun != currentLongLoopRun())) {
        expected.listing.reset(); // the loops that expected them have ended
        expected.positions.clear();
    }
    const auto found = expected.positions.find(nativePath);
    if (found == expected.positions.end())
        return makeRef<FolderItem>(nativePath);
    // The listing was stored as a pointer to const void in expectInTurn and is cast back to the
    // Listing made there.
    return listedItem(std::static_pointer_cast<const Listing>(expected.listing), found->second);
}

void FolderItem::moveTo(const std::string& path) {
    path_ = path;
    // At a new path the item is no longer part of its listing, so listedAfter gives nullptr from
    // now on.
    listedIn_.reset();
    listedAt_ = 0;
}

void FolderItem::CreateAsFolder() const {
    ::mkdir(path_.c_str(), 0777);
}

void FolderItem::CopyFileTo(const Ref<FolderItem>& destFolder) const {
    if (path_ != "/")
        copyFile(path_, joined(destFolder->nativePath(), Name()));
}

void FolderItem::MoveFileTo(const Ref<FolderItem>& destFolder) {
    const FolderItem& dest = *destFolder;
    if (path_ == "/")
        return;
    if (isTrash(dest)) {
        // A file moved to the trash follows to its place inside it; when no path comes back, the
        // item stays as it was.
        if (const std::optional<std::string> inTrash = trash::moveToTrash(path_))
            moveTo(*inTrash);
        return;
    }
    const std::string target = joined(dest.nativePath(), Name());
    const int error = posix::renameNoReplace(path_, target);
    // EXDEV, another file system, falls back to copying a plain file, not a symbolic link, and
    // then unlinking the original; if that unlink fails, the copy is unlinked instead so only one
    // file remains.
    if (error == 0) {
        moveTo(target);
    } else if (error == EXDEV && isPlainFile(path_) && copyFile(path_, target)) {
        // Across file systems: the copy is complete on disk before the original goes.
        if (::unlink(path_.c_str()) == 0)
            moveTo(target);
        else
            ::unlink(target.c_str());
    }
}

bool FolderItem::sameFileAs(const FolderItem& other) const {
    const auto mine = identity();
    // Two missing files are not the same file, because an empty identity never matches.
    return mine && mine == other.identity();
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> FolderItem::identity() const {
    struct stat st;
    // stat follows symbolic links, so a link and its target share an identity.
    if (::stat(path_.c_str(), &st) != 0)
        return std::nullopt;
    return std::pair<std::uint64_t, std::uint64_t>(st.st_dev, st.st_ino);
}

} // namespace tk
