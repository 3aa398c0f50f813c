#pragma once

#include <QIcon>

// The window icons every monitor shares.
QIcon GoIconBig();   // monitoring on
QIcon StopIconBig(); // monitoring off
QIcon ErrIconBig();  // stopped by an error
