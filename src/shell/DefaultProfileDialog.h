#pragma once

#include <QString>

class QWidget;

// "Default Profile": the user picks an existing profile that may be written; empty when
// the user cancels.
[[nodiscard]] QString ChooseDefaultProfile(QWidget& parent, const QString& initialFile, const QString& initialFolder);
