#pragma once

#include <QString>
#include <string>

// Paths pass between Qt's texts and the core's byte strings in the file system's encoding.
[[nodiscard]] std::string ToLocalPath(const QString& path);
[[nodiscard]] QString FromLocalPath(const std::string& path);
