#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// File operations built so that no existing file is lost: new content goes to
// a temporary file that is put in place only when complete.
namespace tk::posix {

// Renames without ever replacing an existing entry, also on file systems that
// lack RENAME_NOREPLACE and links (FUSE sticks), where the name is checked
// free just before a plain rename. On a folder that ignores case, a name that
// differs only in case is free for the file that holds it. Returns 0, or the
// errno that explains the refusal; a refused rename leaves both names as they were.
int renameNoReplace(const std::string& from, const std::string& to);

// Makes the renames and new entries in a folder reach the disk.
void syncFolder(const std::string& folder);

// The folder part of a normalised absolute path ("/a/b" -> "/a", "/a" -> "/").
std::string folderOf(const std::string& path);

// The process's file-creation mask.
mode_t currentUmask();

// Reads the rest of fd into out.
bool readAll(int fd, std::string& out);

// A file written in the target's folder and put in place only when complete.
// Where the file system allows, it has no name until commit(), so that a
// process that dies meanwhile leaves nothing behind; elsewhere it is written
// under a hidden temporary name, locked while its writer lives, and the
// temporaries that dead writers left in the folder are removed first. Until
// commit() the target is untouched, and a file destroyed without a successful
// commit removes its temporary file.
class PendingFile {
  public:
    explicit PendingFile(const std::string& targetPath);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // False when no temporary file could be made (folder missing or not writable).
    bool isOpen() const { return fd_ >= 0; }
    void write(const char* data, std::size_t size);
    // Appends the rest of fd.
    bool copyFrom(int fd);
    // Flushes the data to disk, gives the file mode and puts it in place:
    // replacing the target atomically, or only when no entry of that name exists.
    // False when any step failed, including an earlier write.
    bool commit(mode_t mode, bool replace);

    // The steps of commit one by one, for a file whose name is settled only
    // once it is known to be written whole. finish gives the file mode (where
    // the disk keeps permissions) and flushes it to disk; False when that or
    // an earlier write failed.
    bool finish(mode_t mode);
    // Puts the finished file in place under targetPath, in the same folder as
    // the path it was made for. When it is refused (errno EEXIST: the name is
    // held, in any spelling the folder finds) the file stays pending and may
    // be placed under another name. Its new entry reaches the disk at once,
    // or, for many files placed in one folder, with one syncFolder after them.
    enum class FolderSync { now, later };
    bool place(const std::string& targetPath, bool replace, FolderSync sync = FolderSync::now);
    // True once place has put the file in place.
    bool placed() const { return placed_; }

    // For tests: while on, every file is written under a hidden temporary name,
    // as on a file system that makes no unnamed files, so that this way is
    // tried on every machine.
    static void writeNamedOnly(bool on);

  private:
    bool linkIntoPlace(bool replace);
    bool renameIntoPlace(bool replace);
    void discard();

    std::string target_, temp_; // temp_ is empty while the file has no name
    int fd_ = -1;
    // Holds the lock of a named temporary once fd_ is closed, until the file
    // is placed or removed, so that no other writer takes it for abandoned.
    int lock_ = -1;
    bool failed_ = false;
    bool placed_ = false;
};

} // namespace tk::posix
