/*
 * Each icon is loaded at its first request and kept for later ones.
 */
#include "MonitorIcons.h"

QIcon GoIconBig()
{
    static const QIcon icon(":/icons/go.svg");
    return icon;
}

QIcon StopIconBig()
{
    static const QIcon icon(":/icons/stop.svg");
    return icon;
}

QIcon ErrIconBig()
{
    static const QIcon icon(":/icons/error.svg");
    return icon;
}
