#include "IndicatorFlags.h"

#include "activity/ActivityLayout.h"

TIndicatorFlags Indicators;

void TIndicatorFlags::Raise(std::uint32_t status)
{
    MailWaiting = MailWaiting || (status & stMailWaiting) != 0;
    FaxWaiting = FaxWaiting || (status & stFaxWaiting) != 0;
    Undialable = Undialable || (status & stUndialable) != 0;
}
