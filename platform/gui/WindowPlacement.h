#pragma once

class QWidget;

namespace platform {

// Moves a window, not yet shown, so that it stands in the middle of its screen, its frame counted where the
// desktop already knows it. The window's controls, and those of its owner, stay non-native.
void CenterOnScreen(QWidget& window);

}  // namespace platform
