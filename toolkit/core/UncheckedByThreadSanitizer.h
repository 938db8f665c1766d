#pragma once

// While one lives, ThreadSanitizer neither checks nor records the memory
// accesses of the thread that made it; nothing in other builds. Only around
// handing something to another thread through Qt (posting it an event): Qt
// locks its event queues with locks that wait on futexes of its own, which
// ThreadSanitizer, with Qt not instrumented, cannot see.
#if defined(__SANITIZE_THREAD__)
#define TESSIVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TESSIVO_THREAD_SANITIZER 1
#endif
#endif

#if defined(TESSIVO_THREAD_SANITIZER)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace tk {

class UncheckedByThreadSanitizer {
  public:
    UncheckedByThreadSanitizer() {
#if defined(TESSIVO_THREAD_SANITIZER)
        __tsan_ignore_thread_begin();
#endif
    }
    ~UncheckedByThreadSanitizer() {
#if defined(TESSIVO_THREAD_SANITIZER)
        __tsan_ignore_thread_end();
#endif
    }
    UncheckedByThreadSanitizer(const UncheckedByThreadSanitizer&) = delete;
    UncheckedByThreadSanitizer& operator=(const UncheckedByThreadSanitizer&) = delete;
};

} // namespace tk
