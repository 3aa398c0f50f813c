#pragma once

#include <QObject>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>

// The child of `parent` with the given object name. A missing child fails the test where
// it was asked for, naming the name, and the test goes on with a stand-in of the type, so
// that a renamed control is one failure and not a crash of the whole test program.
// (The caller's place comes from the compilers' built-ins: clang 14 has no source_location.)
template <typename T>
T& Child(const QObject& parent, const char* name, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (T* child = parent.findChild<T*>(QString::fromLatin1(name)))
        return *child;
    QTest::qFail(qPrintable(QStringLiteral("no child named %1").arg(QString::fromLatin1(name))), file, line);
    if constexpr (std::is_default_constructible_v<T>) {
        // Kept for the whole run: a stand-in outlives every test that may still hold it.
        static T* const standIn = new T;
        return *standIn;
    } else {
        qFatal("no child named %s, and no stand-in of its type", name);
    }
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
