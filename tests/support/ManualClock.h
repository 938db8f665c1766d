#pragma once

#include "toolkit/core/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The toolkit's clock for as long as the object exists: time stands where the
// system's clock stood when it was made, until the test moves it on. Its
// alarms stop when it goes.
class ManualClock : public tk::Clock {
  public:
    ManualClock();
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    TimePoint now() const override { return now_; }
    std::unique_ptr<Alarm> startAlarm(std::chrono::milliseconds interval, bool repeating,
                                      std::function<void()> action) override;

    // Moves time on by that much. Each alarm that falls due on the way runs its
    // action then and there, now() telling that moment: in the order of their
    // moments, alarms due at the same moment in the order they were started
    // (a repeating one as started again when it ran). The events the actions
    // post wait for the test's own event loop.
    void advance(std::chrono::milliseconds by);

  private:
    struct Countdown;
    class CountdownAlarm;

    std::shared_ptr<Countdown> nextDueBy(TimePoint until);

    TimePoint now_;
    std::uint64_t starts_ = 0;
    std::vector<std::weak_ptr<Countdown>> countdowns_;
    tk::Clock* replaced_;
};
