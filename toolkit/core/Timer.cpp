/*
 * A Timer keeps one clock alarm for its mode and period. Each setter, allowed on the main thread
 * only, stores its value and rearms through restart, whose callback raises Action.
 */
#include "toolkit/core/Timer.h"

#include "toolkit/core/Exceptions.h"

#include <chrono>

namespace tk {

void Timer::setMode(int mode) {
    requireMainThread();
    mode_ = mode;
    restart();
}

void Timer::setPeriod(int milliseconds) {
    requireMainThread();
    period_ = milliseconds;
    restart();
}

void Timer::restart() {
    alarm_.reset();
    if (mode_ == 0)
        return;
    // The alarm repeats unless the mode is 1; a single-shot timer sets its mode to 0 before
    // raising Action, so handlers see it off.
    alarm_ = Clock::current().startAlarm(std::chrono::milliseconds(period_), mode_ != 1, [this] {
        if (mode_ == 1)
            mode_ = 0;
        Action.raise(*this);
    });
}

bool Timer::applyStoredProperty(const std::string& name, const Variant& value) {
    if (name == "Mode")
        setMode(value.toInt());
    else if (name == "Period")
        setPeriod(value.toInt());
    else
        return Control::applyStoredProperty(name, value);
    return true;
}

} // namespace tk
