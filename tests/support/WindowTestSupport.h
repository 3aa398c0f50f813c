#pragma once

#include <QObject>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

// The child of `parent` with the given object name; a missing child ends the test loudly.
template <typename T>
T& Child(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(name);
    if (!child)
        throw std::runtime_error(std::string("no child named ") + name);
    return *child;
}

// Runs `action` on the next modal window that opens above `below`.
void WhenModalOpens(std::function<void(QWidget&)> action, QWidget* below = nullptr);

// Lets the event loop wait once, as it does whenever the user pauses.
void LetTheLoopIdle();

// The folder that the test program's "/I" switch names while RunWithIniFolder runs it.
extern std::filesystem::path IniFolder;
[[nodiscard]] std::filesystem::path IniFileName();
// Replaces TBVELMO.INI in IniFolder with `text`.
void WriteSettings(const std::string& text);

// Runs the tests of `test` in an application whose command line carries "/I" and a new
// temporary folder, as the main window reads its settings from there.
int RunWithIniFolder(int argc, char* argv[], QObject& test);
