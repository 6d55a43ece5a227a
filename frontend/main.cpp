// Entry point of the game.
#include "platform/KLog.h"

int main() {
    KLog::write("System: starting");
    return 0;
}
