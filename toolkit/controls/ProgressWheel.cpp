/*
 * Builds the busy wheel as a focusless widget inside a 16 by 16 rectangle control. While the
 * widget is shown, a repeating alarm on the toolkit's current clock moves the head spoke on at
 * every step and asks for a repaint; hiding it destroys the alarm. Each paint draws twelve spokes
 * round the centre, each fainter the further it lies behind the head.
 */
#include "toolkit/controls/ProgressWheel.h"

#include "toolkit/core/Clock.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace tk {

namespace {
constexpr int spokeCount = 12;
// Light grey, to read on the dark window background.
const QColor spokeColor(214, 214, 214);

// Light spokes in a circle; the brightest one goes round, the ones behind it fade.
class WheelWidget : public QWidget {
  public:
    WheelWidget() { setFocusPolicy(Qt::NoFocus); }

  protected:
    void showEvent(QShowEvent*) override {
        // The alarm's callback uses this, so the alarm is kept in turning_, which dies with the
        // widget; assigning it also drops any earlier alarm.
        turning_ = Clock::current().startAlarm(ProgressWheel::step, true, [this] {
            head_ = (head_ + 1) % spokeCount;
            update();
        });
    }
    void hideEvent(QHideEvent*) override { turning_.reset(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const double side = std::min(width(), height());
        // At 16 by 16 the spokes run from 3.5 to 7 pixels out, with a pen 1.6 wide.
        const double outer = side / 2.0 - 1.0;
        const double inner = outer * 0.5;
        QPen pen;
        pen.setWidthF(std::max(1.2, side / 10.0));
        pen.setCapStyle(Qt::RoundCap);
        for (int i = 0; i < spokeCount; ++i) {
            // For example, head 2 and spoke 5 give (2 - 5 + 12) % 12 = 9 spokes behind, so that
            // spoke's alpha is 1 - 0.8 * 9 / 12 = 0.4.
            const int behind = (head_ - i + spokeCount) % spokeCount;
            QColor color = spokeColor;
            color.setAlphaF(1.0f - 0.8f * float(behind) / spokeCount);
            pen.setColor(color);
            painter.setPen(pen);
            painter.save();
            painter.rotate(i * 360.0 / spokeCount);
            painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
            painter.restore();
        }
    }

  private:
    std::unique_ptr<Clock::Alarm> turning_;
    int head_ = 0;
};
} // namespace

ProgressWheel::ProgressWheel() : RectControl(new WheelWidget()) {
    setWidth(16);
    setHeight(16);
}

} // namespace tk
