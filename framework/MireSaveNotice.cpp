#include "framework/MireSaveNotice.h"

#include "host/HostUtf8.h"
#include "platform/KMiscTools.h"

#include <set>

namespace Mire {

namespace {

// The files of each kind whose failure was told since a save of that kind last succeeded.
std::set<std::wstring> gToldProfile;
std::set<std::wstring> gToldSettings;

} // namespace

void ReportSaveResult(SaveKind kind, bool saved, const std::wstring &path) {
    std::set<std::wstring> &told = kind == SaveKind::Profile ? gToldProfile : gToldSettings;
    if (saved) {
        told.clear();
        return;
    }
    if (!told.insert(path).second) return;
    const std::string where = Host::WideToUtf8(path);
    const std::string text =
        kind == SaveKind::Profile
            ? "The game could not be saved to '" + where +
                  "'. Your previous save is kept; the game tries again at the next save."
            : "The settings could not be saved to '" + where +
                  "'. The previous settings are kept; the game tries again at the next save.";
    KMiscTools::showMessageBox("Save Error", text.c_str());
}

} // namespace Mire
