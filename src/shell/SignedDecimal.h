#pragma once

// SignedDecimal lives with the one number parser; the settings file still includes it here.
#include "common/Numbers.h"
