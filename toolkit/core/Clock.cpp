#include "toolkit/core/Clock.h"

#include <QTimer>

#include <utility>

namespace tk {

namespace {

// The clock in place of the system's; null while the system's is in use.
Clock* replacement = nullptr;

// A Qt timer, precise to the millisecond: a coarse one may fire a little early.
class QtAlarm : public Clock::Alarm {
  public:
    QtAlarm(std::chrono::milliseconds interval, bool repeating, std::function<void()> action) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(!repeating);
        QObject::connect(&timer_, &QTimer::timeout, [action = std::move(action)] {
            if (!replacement)
                action();
        });
        timer_.start(interval);
    }
    bool isActive() const override { return timer_.isActive() && !replacement; }

  private:
    QTimer timer_;
};

class SystemClock : public Clock {
  public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    std::unique_ptr<Alarm> startAlarm(std::chrono::milliseconds interval, bool repeating,
                                      std::function<void()> action) override {
        return std::make_unique<QtAlarm>(interval, repeating, std::move(action));
    }
};

SystemClock systemClock;

} // namespace

Clock& Clock::current() {
    return replacement ? *replacement : systemClock;
}

Clock* Clock::replace(Clock* clock) {
    return std::exchange(replacement, clock);
}

} // namespace tk
