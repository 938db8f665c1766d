#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <unordered_set>

namespace tk {

// How one folder tells its entries apart: by their names' bytes, or, where the
// file system folds case (FAT, exFAT, a case-folding ext4 folder), ignoring
// case, so that "IMG_0001.JPG" and "img_0001.jpg" are one entry. Inode numbers
// do not tell files apart here: FUSE drivers give one file another number for
// each spelling of its path.
class FolderNames {
  public:
    // Learns once whether the folder folds case: by making a hidden entry and
    // looking it up in capitals, or, where no entry can be made, from its file
    // system (assuming folding where it may fold).
    explicit FolderNames(const std::string& folder);

    bool foldsCase() const { return folds_; }
    // Whether inode numbers tell this folder's files apart (not on FUSE).
    bool inodesHold() const { return inodesHold_; }
    // Equal for two names exactly when they name one entry of this folder.
    std::string key(const std::string& name) const;
    // The keys of the names the folder holds now.
    std::unordered_set<std::string> entryKeys() const;
    // True when folderPath leads to this folder: the same folder by its inode
    // where inode numbers hold, else by its real path, spelt as this folder's
    // file system tells names apart.
    bool isThisFolder(const std::string& folderPath) const;

    // The name as the folder lists the entry that name finds there: the name
    // itself, or the other spelling a case-folding folder holds it under;
    // nothing when no entry answers to it.
    static std::optional<std::string> listedSpelling(const std::string& folder, const std::string& name);

  private:
    std::string folder_, realFolder_;
    bool folds_ = false;
    bool inodesHold_ = true;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace tk
