#pragma once

#include <string>

// The profile in use (empty for none) and the folder the profile dialogs open in; one of
// each for the whole run.
extern std::string CurrentProfile;
extern std::string ProfileFolder;
