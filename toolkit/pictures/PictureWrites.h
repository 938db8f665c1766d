#pragma once

#include "toolkit/core/Ref.h"
#include "toolkit/files/PosixFile.h"
#include "toolkit/pictures/FileFlusher.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace tk {

class Picture;

// JPEG copies written behind the loop that hands them over: each is encoded
// and written on the decode pool, byte for byte as FolderItem::SaveAsJPEG
// writes it, while the loop goes on to the next. Each is written whole
// beside its name and flushed to disk (by a thread of its own, so that the
// pool's workers never wait on a disk) before it is put in place, so that no
// older file leaves its name for a copy that could not be written.
// A few writes at most are under way; handing over one more first sees the
// oldest to its end. Used by one thread only, the one whose calls run the
// done handlers.
class PictureWrites {
  public:
    PictureWrites() = default;
    // Sees every write handed over to its end.
    ~PictureWrites();
    PictureWrites(const PictureWrites&) = delete;
    PictureWrites& operator=(const PictureWrites&) = delete;

    using Written = std::unique_ptr<posix::PendingFile>;

    // Starts writing the picture as it is now beside path (in its folder).
    // done(file) runs on this thread once the write has ended, within a later
    // call, with the file ready to be put in place; nil when it could not be
    // written. A file that done does not place is removed. With
    // Placing::atPath the file is put in place at path once written, where
    // no entry holds that name (file->placed() tells), its folder synced
    // later (posix::syncFolder); this thread then need not wait on the disk.
    enum class Placing { byDone, atPath };
    void WriteBeside(const std::string& path, const Ref<Picture>& picture, std::function<void(Written)> done,
                     Placing placing = Placing::byDone);
    // Sees every write handed over to its end, running their done handlers.
    void Wait();

  private:
    struct Write;
    void finishOldest();

    FileFlusher flusher_;                       // flushes the written copies to disk, off the decode pool
    std::deque<std::shared_ptr<Write>> writes_; // in the order handed over
};

} // namespace tk
