#include "toolkit/pictures/PictureWrites.h"

#include "toolkit/files/PosixFile.h"
#include "toolkit/pictures/DecodePool.h"
#include "toolkit/pictures/Picture.h"
#include "toolkit/pictures/PictureEncoding.h"

#include <QImage>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace tk {

namespace {

// Enough writes under way to keep every worker busy, and few enough that
// their pixels stay a small part of memory.
int writesUnderWay() {
    return 2 * DecodePool::workerCount();
}

} // namespace

struct PictureWrites::Write {
    std::string path;
    QImage pixels;
    std::function<void(Written)> done;

    // Whoever claims the write first carries it out: a worker, or the
    // handing-over thread when it needs the write ended before a worker came.
    std::mutex mutex;
    std::condition_variable ended;
    bool claimed = false;
    bool finished = false;
    Written written;

    bool claim() {
        std::lock_guard lock(mutex);
        return !std::exchange(claimed, true);
    }
    void perform() {
        Written file;
        try {
            file = writeBeside(path, encode(pixels, jpegFormat, -1));
        } catch (...) {
            // Out of memory, say: the copy is told of as not written.
        }
        std::lock_guard lock(mutex);
        pixels = QImage();
        written = std::move(file);
        finished = true;
        ended.notify_all();
    }
    Written awaitEnd() {
        if (claim())
            perform();
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return finished; });
        return std::move(written);
    }
};

PictureWrites::~PictureWrites() {
    Wait();
}

void PictureWrites::WriteBeside(const std::string& path, const Ref<Picture>& picture,
                                std::function<void(Written)> done) {
    while (int(writes_.size()) >= writesUnderWay())
        finishOldest();
    auto write = std::make_shared<Write>();
    write->path = path;
    write->pixels = picture ? picture->image() : QImage();
    write->done = std::move(done);
    writes_.push_back(write);
    // A write the pool drops (it stops at exit) is carried out by Wait.
    DecodePool::instance().post([write] {
        if (write->claim())
            write->perform();
    });
}

void PictureWrites::finishOldest() {
    const std::shared_ptr<Write> write = writes_.front();
    writes_.pop_front();
    Written written = write->awaitEnd();
    if (write->done)
        write->done(std::move(written));
}

void PictureWrites::Wait() {
    while (!writes_.empty())
        finishOldest();
}

} // namespace tk
