/*
 * An event filter owned by the widget takes over its paint events while it has focus, lets the
 * widget paint first, then strokes a rounded outline over it.
 */
#include "toolkit/controls/FocusOutline.h"

#include "toolkit/controls/Contrast.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace tk {

void FocusOutline::install(QWidget& widget) { widget.installEventFilter(new FocusOutline(&widget)); }

bool FocusOutline::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Returning false hands every other event to the widget unchanged.
    if (!widget || event->type() != QEvent::Paint || !widget->hasFocus())
        return false;
    // The button paints itself first; the outline goes over it.
    static_cast<QObject*>(widget)->event(event);
    const QWidget* ground = widget->parentWidget() ? widget->parentWidget() : widget;
    const QColor colour = standingOut(widget->palette().color(QPalette::Active, QPalette::Highlight),
                                      ground->palette().color(QPalette::Window), 3.0);
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    // Inset one pixel so the two-pixel pen, centred on the path, stays inside the widget.
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1), 3, 3);
    // True stops the widget painting a second time.
    return true;
}

} // namespace tk
