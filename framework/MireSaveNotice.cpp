#include "framework/MireSaveNotice.h"

#include "host/HostUtf8.h"
#include "platform/KMiscTools.h"

namespace Mire {

namespace {

bool gToldProfile = false;
bool gToldSettings = false;

} // namespace

void ReportSaveResult(SaveKind kind, bool saved, const std::wstring &path) {
    bool &told = kind == SaveKind::Profile ? gToldProfile : gToldSettings;
    if (saved) {
        told = false;
        return;
    }
    if (told) return;
    told = true;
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
