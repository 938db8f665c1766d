#include "toolkit/pictures/FileFlusher.h"

#include <utility>

namespace tk {

FileFlusher::FileFlusher() : thread_([this] { run(); }) {}

FileFlusher::~FileFlusher() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void FileFlusher::post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // Under the lock: once the job has run, whoever waited for it may destroy
    // this flusher, and the poster must be done with it by then.
    changed_.notify_all();
}

void FileFlusher::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace tk
