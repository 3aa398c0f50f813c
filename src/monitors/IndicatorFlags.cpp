/*
 * Defines the one set of indicator flags that all users of the header share.
 */
#include "IndicatorFlags.h"

TIndicatorFlags Indicators;
