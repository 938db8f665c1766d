#pragma once

// What the accessibility bus sees of a window's contents. Toolkit-internal.

namespace tk {

// From now on, a window's content area and its toolbar show assistive
// technology only the controls the user can see: a hidden control, one placed
// outside the window's area, or a nameless decoration (a backdrop canvas, say)
// is left out, and the toolbar carries a name.
void installAccessibleContent();

} // namespace tk
