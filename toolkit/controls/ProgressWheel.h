#pragma once

#include "toolkit/controls/RectControl.h"

#include <chrono>

namespace tk {

// A small turning wheel that shows the application is busy. It turns a spoke
// at every step, on the toolkit's clock, only while it is on screen; hidden, it
// costs nothing.
class ProgressWheel : public RectControl {
  public:
    static constexpr std::chrono::milliseconds step{80};

    ProgressWheel();
};

} // namespace tk
