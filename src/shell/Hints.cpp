/*
 * Sets both parts of a hint on a widget or an action. A template does the work, since the two
 * classes share no base class with these setters.
 */
#include "Hints.h"

#include <QAction>
#include <QWidget>

#include "shell/HintText.h"

namespace {

template <typename T>
void ApplyHint(T& target, const char* hint)
{
    const THintText texts = SplitHint(hint);
    target.setToolTip(QString::fromStdString(texts.Tooltip));
    target.setStatusTip(QString::fromStdString(texts.Status));
}

} // namespace

void SetHint(QWidget& control, const char* hint)
{
    ApplyHint(control, hint);
}

void SetHint(QAction& command, const char* hint)
{
    ApplyHint(command, hint);
}
