/*
 * Qt side of a Window, and how Qt events reach it. ContentArea paints the optional background
 * colour and passes each new content size to the owner's controls. WindowWidget sizes itself so
 * that the content area gets a requested size, and forwards close, activation and resize events to
 * the owning Window through dispatch. It also slows repainting while a long loop lets events run.
 * After forgetOwner, nothing is forwarded and every close is accepted.
 */
#include "toolkit/windows/WindowWidget.h"

#include "toolkit/core/Control.h"
#include "toolkit/core/Dispatch.h"
#include "toolkit/core/LongLoop.h"
#include "toolkit/windows/Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

#include <chrono>

namespace tk {

namespace {
// While a long loop lets events run, a window is painted at most this often
// (about as often as the progress wheel turns) instead of after every item.
constexpr std::chrono::milliseconds longLoopPaintInterval{80};
} // namespace

ContentArea::ContentArea(Window& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {}

void ContentArea::setBackground(bool hasColor, const QColor& color) {
    hasColor_ = hasColor;
    color_ = color;
    update();
}

void ContentArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!owner_)
        return;
    // Runs after QWidget's own handling, so width() and height() already hold the new size.
    for (const auto& control : owner_->controls())
        control->followContentSize(width(), height());
}

void ContentArea::paintEvent(QPaintEvent*) {
    if (hasColor_)
        QPainter(this).fillRect(rect(), color_);
}

WindowWidget::WindowWidget(Window& owner)
    : owner_(&owner), content_(new ContentArea(owner, this)), announcer_(*content_) {
    setCentralWidget(content_);
    // Closing only hides the widget; the Window's destructor deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void WindowWidget::setBackground(bool hasColor, const QColor& color) {
    content_->setBackground(hasColor, color);
    if (!hasColor)
        return;
    // Example: a colour of (40, 40, 40) has lightness 40, so it counts as dark; the window role
    // gets it 25% lighter, buttons 50% lighter, and text becomes light grey.
    const bool dark = color.lightness() < 128;
    QPalette p = palette();
    p.setColor(QPalette::Window, dark ? color.lighter(125) : color);
    p.setColor(QPalette::Button, dark ? color.lighter(150) : color);
    if (dark) {
        const QColor light(225, 225, 225);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::BrightText})
            p.setColor(role, light);
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
        p.setColor(QPalette::Light, color.lighter(190));
        p.setColor(QPalette::Mid, color.lighter(110));
        p.setColor(QPalette::Dark, color.darker(150));
        p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    }
    setPalette(p);
}

int WindowWidget::chromeHeight() const {
    int height = 0;
    // isVisibleTo counts bars that will show, even before the window itself is shown.
    if (menuWidget() && menuWidget()->isVisibleTo(this))
        height += menuWidget()->sizeHint().height();
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisibleTo(this) && toolBarArea(bar) == Qt::TopToolBarArea)
            height += bar->sizeHint().height();
    return height;
}

// Example: a 24-pixel menu bar and a 38-pixel top toolbar make chrome 62, so resizeContent(400,
// 300) makes the window 400 x 362.
void WindowWidget::resizeContent(int width, int height) {
    const int chrome = chromeHeight();
    // A fixed window is given its new fixed size first; otherwise resize would be held to the old
    // fixed size.
    if (fixedSize_)
        setFixedSize(width, height + chrome);
    resize(width, height + chrome);
    // The content area takes its size at once, so that controls placed next
    // are placed against the size they were laid out for.
    content_->resize(width, height);
}

void WindowWidget::setContentLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    content_->setMinimumSize(minWidth, minHeight);
    content_->setMaximumSize(maxWidth, maxHeight);
}

void WindowWidget::setFixedContentSize(bool fixed) {
    fixedSize_ = fixed;
    if (fixed)
        setFixedSize(size());
    else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void WindowWidget::forgetOwner() {
    owner_ = nullptr;
    content_->forgetOwner();
}

bool WindowWidget::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        const Clock::TimePoint now = Clock::current().now();
        // Example: painted at 0 ms, a request at 30 ms is posted again, and one at 90 ms paints
        // and records 90. The very first request always paints.
        if (longLoopLetsEventsRun() && lastPaint_ && now - *lastPaint_ < longLoopPaintInterval) {
            // Asked for again: painted at a later turn of the loop, or at
            // once when events run outside it, as after the loop's end.
            QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
            return true;
        }
        lastPaint_ = now;
    }
    return QMainWindow::event(event);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    if (!owner_) {
        event->accept();
        return;
    }
    bool keepOpen = false;
    dispatch([&] { keepOpen = owner_->Event_CancelClose(); });
    // The close is ignored, so the window stays shown and windowClosed is not called.
    if (keepOpen) {
        event->ignore();
        return;
    }
    event->accept();
    owner_->windowClosed();
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    const bool closeKey = event->matches(QKeySequence::Cancel) ||
                          (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier);
    if (closesFromKeyboard_ && closeKey) {
        // Goes through closeEvent, so Event_CancelClose can still keep the window open.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void WindowWidget::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (owner_ && event->type() == QEvent::ActivationChange)
        dispatch([this] { isActiveWindow() ? owner_->Event_Activate() : owner_->Event_Deactivate(); });
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!owner_)
        return;
    dispatch([this] {
        // Each resize raises both events, Resizing first.
        owner_->Event_Resizing();
        owner_->Event_Resized();
    });
}

} // namespace tk
