#pragma once

// The mark of a button that has the keyboard focus. Toolkit-internal.
#include <QObject>

class QWidget;

namespace tk {

// Installed on a button: while it has the focus, an outline two pixels wide
// is drawn along its inside, after its own painting, in the highlight colour
// made to stand out 3:1 from what the button stands on.
class FocusOutline : public QObject {
  public:
    // Installs one on the widget, which owns it.
    static void install(QWidget& widget);

  protected:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tk
