#include "toolkit/pictures/PictureWrites.h"

#include "toolkit/files/PosixFile.h"
#include "toolkit/pictures/DecodePool.h"
#include "toolkit/pictures/FileFlusher.h"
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
    bool placeAtPath = false;
    QImage pixels;
    std::function<void(Written)> done;

    // Whoever claims the write first carries it out: a worker, or the
    // handing-over thread when it needs the write ended before a worker came.
    std::mutex mutex;
    std::condition_variable ended;
    bool claimed = false;
    bool finished = false;
    Written flushing; // the written file, while the flusher has it
    Written written;

    bool claim() {
        std::lock_guard lock(mutex);
        return !std::exchange(claimed, true);
    }
    // Encodes and writes the copy; the flusher, when one is given, then
    // flushes it to disk, else that is done here too.
    static void perform(const std::shared_ptr<Write>& write, FileFlusher* flusher) {
        Written file;
        try {
            file = writeBeside(write->path, encode(write->pixels, jpegFormat, -1));
        } catch (...) {
            // Out of memory, say: the copy is told of as not written.
        }
        {
            std::lock_guard lock(write->mutex);
            write->pixels = QImage();
        }
        if (file && flusher) {
            write->flushing = std::move(file);
            flusher->post([write] { write->end(write->flushed(std::move(write->flushing))); });
        } else {
            write->end(write->flushed(std::move(file)));
        }
    }
    Written flushed(Written file) const {
        if (!file || !file->finish(0666 & ~posix::currentUmask()))
            return nullptr;
        if (placeAtPath)
            file->place(path, false, posix::PendingFile::FolderSync::later);
        return file;
    }
    void end(Written file) {
        std::lock_guard lock(mutex);
        written = std::move(file);
        finished = true;
        ended.notify_all();
    }
    // Ends the write here when no worker has begun it.
    static Written awaitEnd(const std::shared_ptr<Write>& write) {
        if (write->claim())
            perform(write, nullptr);
        std::unique_lock lock(write->mutex);
        write->ended.wait(lock, [&] { return write->finished; });
        return std::move(write->written);
    }
};

PictureWrites::~PictureWrites() {
    Wait();
}

void PictureWrites::WriteBeside(const std::string& path, const Ref<Picture>& picture,
                                std::function<void(Written)> done, Placing placing) {
    while (int(writes_.size()) >= writesUnderWay())
        finishOldest();
    auto write = std::make_shared<Write>();
    write->path = path;
    write->placeAtPath = placing == Placing::atPath;
    write->pixels = picture ? picture->image() : QImage();
    write->done = std::move(done);
    writes_.push_back(write);
    // A write the pool drops (it stops at exit) is carried out by Wait.
    DecodePool::instance().post([write, flusher = &flusher_] {
        if (write->claim())
            Write::perform(write, flusher);
    });
}

void PictureWrites::finishOldest() {
    const std::shared_ptr<Write> write = writes_.front();
    writes_.pop_front();
    Written written = Write::awaitEnd(write);
    if (write->done)
        write->done(std::move(written));
}

void PictureWrites::Wait() {
    while (!writes_.empty())
        finishOldest();
}

} // namespace tk
