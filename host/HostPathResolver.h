// Case-insensitive paths. The game's data files are named in mixed case while code asks for
// "res/..." as well as "Res/...", and paths use '\' as often as '/'. Every file service of the host
// resolves its paths here. Listings are cached; any thread may call.
#pragma once

#include <string>

namespace Host {

// Turns every '\' into '/'. When the path exists as written it is returned as is. Otherwise it is
// resolved component by component: each component names the entry of its folder that is equal to it
// ignoring the case of ASCII letters (the exact name first, else the first of the matches in byte
// order). From the first component that matches nothing on, the rest is kept as written, so a path
// to a file about to be created still finds its folders.
std::string ResolvePath(const std::string &path);

// Drops the cached folder listings (after the host itself deletes or renames entries).
void ForgetCachedListings();

} // namespace Host
