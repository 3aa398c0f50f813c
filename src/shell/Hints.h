#pragma once

class QAction;
class QWidget;

// A hint "tooltip|status text" given to a control or a menu command.
void SetHint(QWidget& control, const char* hint);
void SetHint(QAction& command, const char* hint);
