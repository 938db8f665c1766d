/*
 * Makes and mounts a disk image for tests by running the system's file-system tools as child
 * processes. The constructor checks what the machine offers, then make creates and formats the
 * image and mount attaches it. Any step that cannot go on records why through fail and leaves the
 * object unmounted. unmount, run by the destructor, undoes whatever was done, including the loop
 * device and the mount point.
 */
#include "tests/support/MountedDisk.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// The program of that name in PATH or the administrators' folders, which
// PATH often leaves out; empty when there is none.
std::string findTool(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The fixed folders are searched after PATH. An empty segment, as between two colons, is
    // skipped by the end > start test, and the loop runs up to start == size so that the last
    // segment is read.
    path += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string candidate = path.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

struct Outcome {
    bool ok = false;
    std::string output; // what the tool wrote, standard output and errors together
};

// Runs a tool to its end, collecting what it writes.
Outcome run(const std::vector<std::string>& command) {
    const std::string program = findTool(command.front());
    // A tool that is not found gives a failed outcome without spawning anything.
    if (program.empty())
        return {false, command.front() + " is not installed"};
    char outputName[] = "/tmp/tessivo-disk-tool-XXXXXX";
    // The file is unlinked right after it is made: its descriptor still collects the output, and
    // nothing is left behind in /tmp.
    const int output = ::mkstemp(outputName);
    if (output < 0)
        return {false, "no file for " + command.front() + "'s output"};
    ::unlink(outputName);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from /dev/null and writes both its standard output and its errors into that
    // one file.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::lseek(output, 0, SEEK_SET);
    // The shared descriptor's position is at the end of what the child wrote, which is why it is
    // moved back to the start before reading.
    char buffer[4096];
    for (ssize_t got; (got = ::read(output, buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, std::size_t(got));
    ::close(output);
    // A failure with nothing written, as when the spawn itself fails, still gets a message.
    if (!outcome.ok && outcome.output.empty())
        outcome.output = command.front() + " failed";
    return outcome;
}

bool onOtherDevice(const std::string& path) {
    struct stat inner {
    }, outer{};
    // A mount point lies on another device than its parent folder once something is mounted there.
    return ::stat(path.c_str(), &inner) == 0 && ::stat((path + "/..").c_str(), &outer) == 0 &&
           inner.st_dev != outer.st_dev;
}

int smallestMegabytes(MountedDisk::Kind kind) {
    // FAT32 needs 65525 clusters: with one 512-byte sector each, 33 MB.
    return kind == MountedDisk::Kind::fat32 ? 34 : 8;
}

} // namespace

const char* MountedDisk::name(Kind kind) {
    switch (kind) {
    case Kind::exfat:
        return "exfat";
    case Kind::fat32:
        return "fat32";
    case Kind::ntfs:
        return "ntfs";
    case Kind::ext4Casefold:
        return "ext4casefold";
    }
    return "";
}

std::vector<MountedDisk::Place> MountedDisk::homeAndEveryKind() {
    std::vector<Place> places{{"home", std::nullopt}};
    for (const Kind kind : everyKind)
        places.push_back({name(kind), kind});
    return places;
}

// Each failing check sets whyNot_ and ends the chain; only a kernel whose ext4 cannot fold case
// clears kernelCanMount_. Zero or fewer megabytes mean the kind's smallest size.
MountedDisk::MountedDisk(Kind kind, const std::string& folder, int megabytes) : kind_(kind) {
    fuse_ = kind != Kind::ext4Casefold;
    const std::string image = folder + "/" + name(kind) + ".img";
    mountPoint_ = folder + "/" + name(kind);
    if (fuse_ && ::access("/dev/fuse", R_OK | W_OK) != 0)
        fail("this machine has no /dev/fuse this user may use");
    else if (!fuse_ && ::access("/sys/fs/ext4/features/casefold", F_OK) != 0) {
        kernelCanMount_ = false;
        fail("this kernel's ext4 cannot fold case");
    }
    else if ((kind == Kind::exfat || kind == Kind::ext4Casefold) && ::geteuid() != 0)
        fail("mounting this disk needs a loop device, which only root may set up");
    else if (::mkdir(mountPoint_.c_str(), 0755) != 0)
        fail("no mount point could be made in " + folder);
    else if (make(kind, image, megabytes > 0 ? megabytes : smallestMegabytes(kind)))
        mount(kind, image);
}

MountedDisk::~MountedDisk() {
    unmount();
}

bool MountedDisk::fail(std::string why) {
    whyNot_ = std::string("cannot mount the ") + name(kind_) + " disk here: " + why;
    return false;
}

bool MountedDisk::make(Kind kind, const std::string& image, int megabytes) {
    // O_EXCL makes an image that is already there a failure instead of reusing it; ftruncate gives
    // the file its full size without writing it.
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, off_t(megabytes) * 1024 * 1024) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!sized)
        return fail("no image could be made at " + image);
    Outcome made;
    switch (kind) {
    case Kind::exfat:
        made = run({"mkfs.exfat", image});
        break;
    case Kind::fat32:
        // -S 512 -s 1 give one 512-byte sector for each cluster, the layout that smallestMegabytes
        // sizes the image for.
        made = run({"mkfs.vfat", "-F", "32", "-S", "512", "-s", "1", image});
        break;
    case Kind::ntfs:
        made = run({"mkntfs", "-F", "-q", "-f", image});
        break;
    case Kind::ext4Casefold:
        made = run({"mkfs.ext4", "-q", "-F", "-O", "casefold", image});
        break;
    }
    // fail returns false, so a failed tool ends make with the tool's output as the reason.
    return made.ok || fail(made.output);
}

bool MountedDisk::mount(Kind kind, const std::string& image) {
    Outcome mounting;
    switch (kind) {
    case Kind::exfat: {
        // The exFAT driver mounts block devices only.
        const Outcome attached = run({"losetup", "-f", "--show", image});
        if (!attached.ok)
            return fail(attached.output);
        // losetup --show prints the device it attached, and its first line is kept. unmount
        // detaches the device even when the mount below fails.
        loopDevice_ = attached.output.substr(0, attached.output.find('\n'));
        mounting = run({"mount.exfat-fuse", loopDevice_, mountPoint_});
        break;
    }
    case Kind::fat32:
        mounting = run({"fusefat", "-o", "rw+", image, mountPoint_});
        break;
    case Kind::ntfs:
        mounting = run({"ntfs-3g", image, mountPoint_});
        break;
    case Kind::ext4Casefold:
        mounting = run({"mount", "-o", "loop", image, mountPoint_});
        break;
    }
    // Some drivers say they failed yet mount, others the reverse: the mount point tells.
    mounted_ = onOtherDevice(mountPoint_) || (fuse_ && [&] {
                   struct statfs fs {};
                   constexpr long fuseMagic = 0x65735546;
                   return ::statfs(mountPoint_.c_str(), &fs) == 0 && fs.f_type == fuseMagic;
               }());
    if (!mounted_)
        return fail(mounting.output);
    folder_ = mountPoint_;
    // On ext4 the photos go into a folder given the case-folding attribute. When that cannot be
    // done, the disk is unmounted again before failing.
    if (kind == Kind::ext4Casefold) {
        folder_ = mountPoint_ + "/folded";
        const Outcome folded = ::mkdir(folder_.c_str(), 0755) == 0 ? run({"chattr", "+F", folder_})
                                                                   : Outcome{false, "no folder on the disk"};
        if (!folded.ok) {
            unmount();
            return fail(folded.output);
        }
    }
    return true;
}

void MountedDisk::unmount() {
    if (mounted_) {
        ::sync();
        // Data is flushed first. Then umount is tried, and for FUSE kinds also fusermount -u,
        // before lazy unmounting is used as the last resort.
        const bool done =
            run({"umount", mountPoint_}).ok || (fuse_ && run({"fusermount", "-u", mountPoint_}).ok);
        // Something still holds the disk: it goes once that lets go.
        if (!done && !run({"umount", "-l", mountPoint_}).ok && fuse_)
            run({"fusermount", "-u", "-z", mountPoint_});
        mounted_ = false;
    }
    if (!loopDevice_.empty())
        run({"losetup", "-d", loopDevice_});
    loopDevice_.clear();
    ::rmdir(mountPoint_.c_str());
}
