#pragma once

#include <string>
#include <string_view>
#include <system_error>

// Makes `contents` the whole of `fileName`, creating it when missing, as one step: whatever
// fails on the way (a full disk, a refused folder), the old file keeps every byte it had.
//
// The new bytes go to a temporary file beside the old one, are flushed and renamed over it,
// with the old file's owner and permission bits. Where that cannot be done but the file
// itself may be written (a folder that refuses new files or the rename, a file with more than
// one hard link, an owner that cannot be handed on), the file is written in place instead and
// its old bytes are put back when that write fails. A symbolic link stays as it is; the file
// it leads to is the one replaced. A read-only file and anything but a regular file are
// refused.
//
// Answers the reason of a failure; an empty code when the file holds `contents`.
[[nodiscard]] std::error_code ReplaceFile(const std::string& fileName, std::string_view contents);
