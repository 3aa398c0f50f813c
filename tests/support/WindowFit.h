#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a user would see cut off in `window` as it is shown now: every visible text whose
// measured width or height exceeds the room it is drawn in, every visible child that lies
// outside its parent (or a group box's frame), and a window beyond its screen's free area.
// Children of a scrolled area's viewport may lie outside it: the scroll bars reach them.
[[nodiscard]] QStringList FitProblems(const QWidget& window);

// Saves a picture of `window` with its frame, as the window system shows it, into the
// folder that VELMO_SCREENSHOTS names, as `name`.png; does nothing without that variable.
// Under a real X server the picture comes from ImageMagick's import.
void SaveScreenshot(QWidget& window, const QString& name);
