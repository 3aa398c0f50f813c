#pragma once

class QWidget;

// A session that ends sends SIGTERM: the window is then closed as the user closes it, so that
// its settings are written. The signal only wakes the event loop; the close runs there.
void CloseOnTermination(QWidget& window);
