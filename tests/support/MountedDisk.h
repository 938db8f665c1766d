#pragma once

#include "tests/support/Skip.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A small disk image of one file system, made in a folder of the test's and
// mounted there, as the disks people carry photos on are: an exFAT or FAT32
// stick (each through its FUSE driver, both folding case), an NTFS disk
// (FUSE, case-sensitive), or ext4 with a case-folding folder. The disk is
// unmounted when the object goes, lazily when something still holds it.
//
// Where this machine cannot mount one (no /dev/fuse, not root, a tool or a
// kernel feature missing) the object stays unmounted and says why: tests then
// skip, as in
//     MountedDisk disk(MountedDisk::Kind::exfat, folder);
//     SKIP_UNLESS_MOUNTED(disk);
class MountedDisk {
  public:
    enum class Kind { exfat, fat32, ntfs, ext4Casefold };

    // The image (of the kind's smallest sensible size unless megabytes is
    // given) and the mount point are made inside folder.
    MountedDisk(Kind kind, const std::string& folder, int megabytes = 0);
    ~MountedDisk();
    MountedDisk(const MountedDisk&) = delete;
    MountedDisk& operator=(const MountedDisk&) = delete;

    static const char* name(Kind kind);
    static constexpr Kind everyKind[] = {Kind::exfat, Kind::fat32, Kind::ntfs, Kind::ext4Casefold};
    // Whether the kind's folders take another spelling of a name for that name.
    static bool foldsCase(Kind kind) { return kind != Kind::ntfs; }

    // A place files are written to: a folder on the home disk, or a disk of a kind.
    struct Place {
        const char* name;
        std::optional<Kind> disk; // none: the home disk
    };
    // The home disk, then every kind.
    static std::vector<Place> homeAndEveryKind();

    bool mounted() const { return mounted_; }
    // Why the disk could not be mounted; empty when it is.
    const std::string& whyNot() const { return whyNot_; }
    // False where the kernel itself lacks the file system's feature (ext4
    // that cannot fold case): no set-up of the machine could mount it.
    bool kernelCanMount() const { return kernelCanMount_; }
    // The folder photos are saved into: the disk's root, or on ext4 the
    // case-folding folder made on it.
    const std::string& folder() const { return folder_; }
    // Where the disk is mounted (its top folder).
    const std::string& mountPoint() const { return mountPoint_; }

  private:
    bool make(Kind kind, const std::string& image, int megabytes);
    bool mount(Kind kind, const std::string& image);
    void unmount();
    bool fail(std::string why);

    Kind kind_;
    std::string mountPoint_, folder_, loopDevice_, whyNot_;
    bool mounted_ = false;
    bool fuse_ = false;
    bool kernelCanMount_ = true;
};

// Skips the running test where the disk is not mounted, saying why. Where
// every case is to be tried (SKIP_BECAUSE), a disk that a better set-up
// machine would mount fails the test instead; one whose kernel cannot skips.
#define SKIP_UNLESS_MOUNTED(disk)                                                                            \
    do {                                                                                                     \
        if ((disk).mounted())                                                                                \
            break;                                                                                           \
        if (!(disk).kernelCanMount())                                                                        \
            GTEST_SKIP() << (disk).whyNot();                                                                 \
        SKIP_BECAUSE((disk).whyNot());                                                                       \
    } while (false)

// How tests name their cases of disks.
inline void PrintTo(MountedDisk::Kind kind, std::ostream* out) { *out << MountedDisk::name(kind); }
inline void PrintTo(const MountedDisk::Place& place, std::ostream* out) { *out << place.name; }
