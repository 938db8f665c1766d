#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tk {

// The time the toolkit's time-driven pieces go by: the Timer control, the busy
// wheel, and the pace of repaints and list layouts while a long loop runs. It
// is the system's monotonic clock with Qt's timers, unless another clock has
// been put in its place (a test's, which moves only when the test moves it).
// Main thread only, as are all the pieces that use it.
class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // A countdown started on a clock: its action runs on the main thread once
    // the interval has passed, and again at every interval if it repeats.
    // Destroying it stops it; its own action may do so.
    class Alarm {
      public:
        virtual ~Alarm() = default;
        // False once a countdown that does not repeat has run its action, and
        // once its clock has been replaced.
        virtual bool isActive() const = 0;
    };

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual std::unique_ptr<Alarm> startAlarm(std::chrono::milliseconds interval, bool repeating,
                                              std::function<void()> action) = 0;

    // The clock in use.
    static Clock& current();
    // Puts that clock in the place of the one in use (the system's for
    // nullptr) and returns the one it replaced (nullptr for the system's).
    // The alarms started on the clock it replaces stop.
    static Clock* replace(Clock* clock);
};

} // namespace tk
