#pragma once

#include <cstdint>
#include <filesystem>

// A database as the mailer leaves it after every task started a program with an activity
// text, written by tbpost's own update.
void WriteStartedDatabase(const std::filesystem::path& folder);

// A history file of a header and `entries` finished sessions.
void WriteHistoryFile(const std::filesystem::path& file, std::uint32_t entries);
