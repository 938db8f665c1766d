#pragma once

#include <ostream>
#include <string>
#include <sys/resource.h>

// Makes file permissions bind this thread, and the threads it starts from now
// on, even when the tests run as root: without its overriding capabilities root
// can no more read a file of mode 000 or write into a read-only folder than
// anybody else. Does nothing for other users, whom permissions bind anyway.
class PermissionsBind {
  public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

  private:
    bool wasOn_;
};

// A disk that is full beyond this many bytes a file, for the whole process:
// a write that would go further fails as writes to a full disk do.
class DiskFullBeyond {
  public:
    explicit DiskFullBeyond(rlim_t bytesPerFile);
    ~DiskFullBeyond();
    DiskFullBeyond(const DiskFullBeyond&) = delete;
    DiskFullBeyond& operator=(const DiskFullBeyond&) = delete;

  private:
    rlimit before_{};
    void (*signalBefore_)(int) = nullptr;
};

// Whether the file system of folder makes unnamed files (O_TMPFILE).
bool makesUnnamedFiles(const std::string& folder);

// The two ways a file is written before it takes its name: with no name, where
// the file system makes unnamed files, and under a hidden temporary name.
enum class Temporaries { unnamed, named };
// "Unnamed" or "Named", as test names and messages show it.
std::string nameOf(Temporaries way);
inline void PrintTo(Temporaries way, std::ostream* out) {
    *out << nameOf(way);
}

// A file system without unnamed files for every file the toolkit writes while
// this lives: each is written under a hidden temporary name instead.
class NoUnnamedFiles {
  public:
    NoUnnamedFiles();
    ~NoUnnamedFiles();
    NoUnnamedFiles(const NoUnnamedFiles&) = delete;
    NoUnnamedFiles& operator=(const NoUnnamedFiles&) = delete;
};
