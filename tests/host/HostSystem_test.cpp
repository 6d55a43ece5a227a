// The system's box gets its text broken into lines of kMessageBoxColumns on ShowMessageBox's own way to
// it. SDL's box can't be shown here: a test shower stands in for it and keeps what it was given.
#include "host/HostSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> boxes;
bool showerShows = true;

bool KeepTheBox(const std::string &caption, const std::string &lines) {
    boxes.push_back(caption + "|" + lines);
    return showerShows;
}

TEST(HostSystem, TheSystemsBoxGetsItsTextInLinesThatFit) {
    const std::string text = "The game could not be saved to "
                             "'/home/player/.local/share/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/users/"
                             "User_1_Slot_4.xml'. Your previous save is kept; the game tries again at the "
                             "next save.";
    const std::string shown = "Save Error|The game could not be saved to\n"
                              "'/home/player/.local/share/Quibworks/\n"
                              "VeilOfQuorn_Mirethorne_ce/1.0/users/User_1_Slot_4.xml'. Your\n"
                              "previous save is kept; the game tries again at the next\n"
                              "save.";
    Host::SetMessageBoxShowerForTests(KeepTheBox);
    for (const bool shows : {true, false}) {
        showerShows = shows;
        EXPECT_EQ(Host::ShowMessageBox("Save Error", text), shows); // whether the box was shown
    }
    Host::SetMessageBoxShowerForTests(nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{shown, shown}));
}

} // namespace
