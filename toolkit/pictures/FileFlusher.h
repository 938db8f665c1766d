#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tk {

// A thread of its own that runs the jobs handed to it one after another:
// flushing written files to disk, so that the decode pool's workers never
// wait on a disk (a FUSE disk flushes one file at a time, however many ask).
class FileFlusher {
  public:
    FileFlusher();
    // Runs every job handed over, then ends the thread.
    ~FileFlusher();
    FileFlusher(const FileFlusher&) = delete;
    FileFlusher& operator=(const FileFlusher&) = delete;

    void post(std::function<void()> job);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::thread thread_; // last: it starts once the rest is ready
};

} // namespace tk
