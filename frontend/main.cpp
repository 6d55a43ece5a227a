// Entry point of the game: one application object on the data tree beside the executable (or in
// MIRE_DATA_DIR), its main loop until the window closes, and the exit status. No command line is read.
#include "content/ContentScenes.h"
#include "frontend/MirethorneApp.h"
#include "host/HostUtf8.h"
#include "platform/MireAppData.h"

#include <cstdio>
#include <memory>

int main() {
    // Before the application builds its scene manager, which looks the classes up.
    Mire::RegisterContentScenes();
    auto app = std::make_unique<Mire::MirethorneApp>();
    std::printf("Mirethorne: the log is %s\n",
                Host::WideToUtf8(Mire::GetAppDataFolder() + L"log.txt").c_str());
    std::fflush(stdout);
    return Mire::RunApplication(*app);
}
