// The keys a host without a touch screen gives for moving between buttons and over the board.
#pragma once

namespace engine {

// Up/Down/Left/Right: arrows or WASD; Next/Previous: Tab and Shift+Tab; Activate: Enter or Space.
enum class NavigationKey { Up, Down, Left, Right, Next, Previous, Activate };

}  // namespace engine
