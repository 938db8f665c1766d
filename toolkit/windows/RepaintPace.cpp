/*
 * Holds repaints to one per display frame while a long loop runs. An application-wide event filter
 * lets an update request through when a frame has passed since the last, holds the rest, and sends
 * each held receiver one request when the frame's time is up. Outside long loops every request
 * passes and only marks the time.
 */
#include "toolkit/windows/RepaintPace.h"

#include "toolkit/core/Clock.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/core/LongLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace tk {

namespace {

// Sees every event of the application; it only holds update requests while a loop runs.
class RepaintPace : public QObject {
  public:
    explicit RepaintPace(QCoreApplication* app) : QObject(app) { app->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Requests sent by deliverHeld pass, or they would be held again.
        if (event->type() != QEvent::UpdateRequest || delivering_)
            return false;
        const Clock::TimePoint now = Clock::current().now();
        // With a 16 ms frame, a request at 100 ms passes and sets lastFrame_; one at 110 ms is
        // held.
        if (currentLongLoopRun() == 0 || now - lastFrame_ >= displayFrame) {
            lastFrame_ = now;
            return false;
        }
        hold(receiver, now);
        return true;
    }

  private:
    void hold(QObject* receiver, Clock::TimePoint now) {
        // A receiver is held at most once, however many requests it posts.
        if (std::find(held_.begin(), held_.end(), receiver) == held_.end())
            held_.emplace_back(receiver);
        // One alarm serves every held request; a new one starts only when none is pending.
        if (!nextFrame_ || !nextFrame_->isActive()) {
            // Rounded up so the alarm never fires before the frame is over: in the example 100 +
            // 16 − 110 gives 6 ms; a time already past is clamped to zero.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(lastFrame_ + displayFrame - now);
            nextFrame_ = Clock::current().startAlarm(std::max(wait, std::chrono::milliseconds(0)), false,
                                                     [this] { deliverHeld(); });
        }
    }

    // The receivers were asked for an update already, so they post no other
    // request until this one has been handled: each gets exactly this one.
    void deliverHeld() {
        lastFrame_ = Clock::current().now();
        // Taken out before sending, so requests held after this frame gather in a fresh list.
        const std::vector<QPointer<QObject>> held = std::exchange(held_, {});
        delivering_ = true;
        for (const QPointer<QObject>& receiver : held) {
            // The receiver was destroyed while held.
            if (!receiver)
                continue;
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(receiver, &request);
        }
        delivering_ = false;
    }

    std::unique_ptr<Clock::Alarm> nextFrame_;
    Clock::TimePoint lastFrame_;
    std::vector<QPointer<QObject>> held_;
    bool delivering_ = false;
};

} // namespace

void installRepaintPace() {
    requireMainThread();
    if (QCoreApplication* app = QCoreApplication::instance())
        new RepaintPace(app);
}

} // namespace tk
