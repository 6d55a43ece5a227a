// Entry point of the game: one application object on the data tree beside the executable (or in
// MIRE_DATA_DIR), its main loop until the window closes, and the exit status. No command line is read.
#include "content/ContentScenes.h"
#include "frontend/MirethorneApp.h"
#include "host/HostSystem.h"
#include "host/HostUtf8.h"
#include "platform/MireAppData.h"

#include <cstdio>
#include <memory>
#include <string>

int main() {
    // Without a display the window would open nowhere and the game run unseen until killed.
    if (const std::string missing = Host::MissingDisplay(); !missing.empty()) {
        std::fprintf(stderr, "Mirethorne: %s\n", missing.c_str());
        return 1;
    }
    // Before the application builds its scene manager, which looks the classes up.
    Mire::RegisterContentScenes();
    auto app = std::make_unique<Mire::MirethorneApp>();
    std::printf("Mirethorne: the log is %s\n",
                Host::WideToUtf8(Mire::GetAppDataFolder() + L"log.txt").c_str());
    std::fflush(stdout);
    const int status = Mire::RunApplication(*app);
    if (status != 0)
        std::fprintf(stderr, "Mirethorne: the game could not start; the log says why: %s\n",
                     Host::WideToUtf8(Mire::GetAppDataFolder() + L"log.txt").c_str());
    return status;
}
