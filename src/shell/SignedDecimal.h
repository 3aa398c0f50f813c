#pragma once

// SignedDecimal is one of the number parser's readings; the settings file includes it here.
#include "common/Numbers.h"
