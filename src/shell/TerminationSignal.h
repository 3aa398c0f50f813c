#pragma once

#include <functional>

class QObject;

// A session that ends sends SIGTERM: `action` then runs in the event loop of `context`'s
// thread, as a command the user gave. The signal itself only wakes that loop.
void OnTermination(QObject& context, std::function<void()> action);
