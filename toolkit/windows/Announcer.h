#pragma once

// Tells screen readers of a change the user did not cause with the focus: a
// count or a size that a control shows, say. Toolkit-internal.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <utility>
#include <vector>

namespace tk {

// A notification on the accessibility bus: a one-pixel, transparent widget in
// the window's content area, with the notification role, named with its
// message. Screen readers speak a notification when it is shown, in whichever
// window it is; a label's own change of name they speak only when it has the
// focus.
class Notice : public QWidget {
  public:
    explicit Notice(QWidget* area);
};

class Announcer {
  public:
    explicit Announcer(QWidget& area) : area_(&area) {}
    // The text a widget shows now, said on the next turn of the event loop
    // together with what else was announced until then, in order, each
    // widget's last text once; not said where the widget is hidden by then.
    void announce(QWidget& source, const QString& text);

  private:
    void say();

    QPointer<QWidget> area_;
    // The newest last. Each message has a notice of its own, kept a while
    // after the next, since screen readers read a notice after it is shown.
    std::deque<QPointer<Notice>> notices_;
    std::vector<std::pair<QPointer<QWidget>, QString>> waiting_;
};

} // namespace tk
