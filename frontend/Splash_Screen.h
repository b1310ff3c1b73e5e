#pragma once

namespace game {

// The splash screen's once-per-run switches. CutSceneShow is armed when the splash opens a run
// and cleared by the intro scene itself, so the story plays at most once per app run.
class Splash_Screen {
public:
    static inline bool CutSceneShow = false;
};

} // namespace game
