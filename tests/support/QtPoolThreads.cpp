#include "tests/support/QtPoolThreads.h"

#include "toolkit/core/UncheckedByThreadSanitizer.h"

#if defined(TESSIVO_THREAD_SANITIZER)

#include <QThreadPool>

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace {

// A thread must end its ignores before it ends. The key's destructor ends
// them as late as the thread's exit allows: it sets itself again for the next
// round of destructors until the third, after Qt's and glib's cleanup of the
// thread (first round), before ThreadSanitizer's own (the fourth).
pthread_key_t ignoresKey;
constexpr std::uintptr_t roundToEnd = 3;

void endIgnoresLate(void* value) {
    const auto round = reinterpret_cast<std::uintptr_t>(value);
    if (round > 1)
        pthread_setspecific(ignoresKey, reinterpret_cast<void*>(round - 1));
    else
        __tsan_ignore_thread_end();
}

void ignoreThisThread() {
    thread_local bool ignored = false;
    if (ignored)
        return;
    __tsan_ignore_thread_begin();
    ignored = true;
    pthread_setspecific(ignoresKey, reinterpret_cast<void*>(roundToEnd));
}

} // namespace

void keepQtPoolThreadsUnchecked() {
    static const bool keyMade = pthread_key_create(&ignoresKey, endIgnoresLate) == 0;
    if (!keyMade)
        return;
    // None between one application object and the next: Qt then works alone.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool)
        return;
    // Its threads then never end by themselves, so none is replaced by a new, checked one.
    pool->setExpiryTimeout(-1);
    // One task for each thread the pool may have, each held until all have
    // begun: they run on as many threads, every thread of the pool.
    struct Gathering {
        std::mutex mutex;
        std::condition_variable changed;
        int begun = 0;
    };
    const int threads = pool->maxThreadCount();
    const auto gathering = std::make_shared<Gathering>();
    for (int i = 0; i < threads; ++i)
        pool->start([gathering, threads] {
            ignoreThisThread();
            std::unique_lock lock(gathering->mutex);
            ++gathering->begun;
            gathering->changed.notify_all();
            gathering->changed.wait(lock, [&] { return gathering->begun == threads; });
        });
    std::unique_lock lock(gathering->mutex);
    gathering->changed.wait(lock, [&] { return gathering->begun == threads; });
}

#else

void keepQtPoolThreadsUnchecked() {}

#endif
