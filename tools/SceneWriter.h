// Scene folders written from one readable text (mire-scene's form): the placeholder data tree's and the
// ones tests make of their own scene texts.
#pragma once

#include <string>

namespace MireTools {

// Writes the scene folders that source describes below resDir (the "Res" folder) and appends the
// description of their placeholder pictures, in the art drawer's form, to art. inputName names the text
// in messages. False at the first fault, with "INPUT:LINE: what" in error.
bool WriteSceneFolders(const std::string &inputName, const std::string &source, const std::string &resDir,
                       std::string &art, std::string &error);

} // namespace MireTools
