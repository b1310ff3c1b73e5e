#pragma once

namespace app {

// The game's version ("0.1.0") and the commit it was built from (short hash, "-modified" when the
// tree had changes, "unknown" outside a git checkout).
const char* BuildVersion();
const char* BuildCommit();

} // namespace app
