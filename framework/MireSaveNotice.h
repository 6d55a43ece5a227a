// Tells the player that the game or its settings could not be saved (a read-only folder, a full
// disk). The error box shows once for each file, until a save of the same kind succeeds again, so a
// disk that stays full doesn't raise a box at every scene change, while a failure of another file (the
// story's, after a save slot's) is told too. The files on disk stay as they were and the next save
// simply tries again. Main thread only.
#pragma once

#include <string>

namespace Mire {

enum class SaveKind { Profile, Settings };

// Records the outcome of a save of the file at path; its first failure after a success of its kind
// (or after the start) shows the error box.
void ReportSaveResult(SaveKind kind, bool saved, const std::wstring &path);

} // namespace Mire
