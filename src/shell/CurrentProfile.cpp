/*
 * Defines the two strings the program shares; both start empty, so no profile is in use at first.
 */
#include "CurrentProfile.h"

std::string CurrentProfile;
std::string ProfileFolder;
