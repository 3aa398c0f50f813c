#pragma once

#include <string>

#include "updater/PostRequest.h"

// tbpost's screen texts; every line ends in '\n'.
std::string BannerText();
std::string UsageText();
// --help: the usage text and what the exit codes mean.
std::string HelpText();
std::string VersionText();
std::string VerboseRequestText(const TPostRequest& request);
std::string UpdatedText();
