#pragma once

#include <string>

#include "updater/PostRequest.h"

// tbpost's screen texts; every line ends in '\n'.
std::string BannerText();
std::string UsageText();
std::string VerboseRequestText(const TPostRequest& request);
std::string UpdatedText();
