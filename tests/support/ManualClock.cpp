/*
 * Stands in for the toolkit's clock while it lives: it installs itself when made and puts back the
 * clock it replaced when destroyed. Each alarm shares a Countdown with the clock, which keeps only
 * weak pointers to it. Destroying the alarm or the clock marks the countdown inactive, and advance
 * then passes it by. Time moves only through advance, which takes due countdowns one at a time
 * from nextDueBy.
 */
#include "tests/support/ManualClock.h"

#include <algorithm>
#include <tuple>
#include <utility>

struct ManualClock::Countdown {
    ManualClock::TimePoint due;
    // A serial number from starts_ that breaks ties between countdowns due at the same moment.
    std::uint64_t start;
    std::chrono::milliseconds interval;
    bool repeating;
    bool active = true;
    std::function<void()> action;
};

// Owns its countdown: the clock only looks at it while the alarm exists.
class ManualClock::CountdownAlarm : public tk::Clock::Alarm {
  public:
    explicit CountdownAlarm(std::shared_ptr<Countdown> countdown) : countdown_(std::move(countdown)) {}
    ~CountdownAlarm() override { countdown_->active = false; }
    bool isActive() const override { return countdown_->active; }

  private:
    std::shared_ptr<Countdown> countdown_;
};

ManualClock::ManualClock() : now_(std::chrono::steady_clock::now()), replaced_(tk::Clock::replace(this)) {}

ManualClock::~ManualClock() {
    tk::Clock::replace(replaced_);
    // Countdowns still held by alarms are marked inactive, so those alarms report themselves
    // stopped after the clock has gone.
    for (const auto& weak : countdowns_)
        if (const auto countdown = weak.lock())
            countdown->active = false;
}

std::unique_ptr<tk::Clock::Alarm> ManualClock::startAlarm(std::chrono::milliseconds interval, bool repeating,
                                                          std::function<void()> action) {
    using std::chrono::milliseconds;
    // A repeating alarm of no interval would run for ever within one advance.
    interval = std::max(interval, milliseconds(repeating ? 1 : 0));
    auto countdown = std::make_shared<Countdown>(Countdown{.due = now_ + interval,
                                                           .start = starts_++,
                                                           .interval = interval,
                                                           .repeating = repeating,
                                                           .action = std::move(action)});
    countdowns_.push_back(countdown);
    return std::make_unique<CountdownAlarm>(std::move(countdown));
}

std::shared_ptr<ManualClock::Countdown> ManualClock::nextDueBy(TimePoint until) {
    // Dead and inactive countdowns are dropped first, so every lock in the loop below yields a
    // countdown.
    std::erase_if(countdowns_, [](const std::weak_ptr<Countdown>& weak) {
        const auto countdown = weak.lock();
        return !countdown || !countdown->active;
    });
    std::shared_ptr<Countdown> next;
    for (const auto& weak : countdowns_) {
        auto countdown = weak.lock();
        if (countdown->due <= until &&
            (!next || std::tie(countdown->due, countdown->start) < std::tie(next->due, next->start)))
            next = std::move(countdown);
    }
    return next;
}

void ManualClock::advance(std::chrono::milliseconds by) {
    const TimePoint until = now_ + by;
    // Held here, the countdown outlives an action that stops its own alarm.
    while (const std::shared_ptr<Countdown> countdown = nextDueBy(until)) {
        // Time is set before the action runs so that now() tells its moment. A repeating countdown
        // gets a fresh serial number, so it queues behind others due at its next moment. With an
        // interval of 10 ms, advance(25 ms) runs it at 10 and at 20 and leaves now() at 25.
        now_ = countdown->due;
        if (countdown->repeating) {
            countdown->due += countdown->interval;
            countdown->start = starts_++;
        } else {
            countdown->active = false;
        }
        countdown->action();
    }
    now_ = until;
}
