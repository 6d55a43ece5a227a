// Entry point of the game. Until the application object takes over, it starts the platform, opens
// the log in the per-user data folder with the game's identity, and says where the log is.
#include "host/HostUtf8.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireAppData.h"
#include "platform/MireExceptionReport.h"

#include <cstdio>
#include <string>

namespace {
const char kWindowTitle[] = "Veil of Quorn: Mirethorne Collector's Edition";
const char kVersion[] = "1.0";
} // namespace

int main() {
    KMiscTools::initSystem(); // already done by static initialisation; kept explicit for clarity
    Mire::SetAppSubFolderName(L"1.0");
    Mire::SetAppFolderName(L"VeilOfQuorn_Mirethorne_ce");

    const std::wstring logPath = Mire::GetAppDataFolder() + L"log.txt";
    KLog::open(logPath.c_str(), kWindowTitle, kVersion);
    KMiscTools::setCrashCallback(Mire::LogExceptionReport);
    KMiscTools::installCrashHandler();

    std::printf("Mirethorne: the log is %s\n", Host::WideToUtf8(logPath).c_str());
    return 0; // "End log" is written at exit
}
