#include "FileWritable.h"

#include <fcntl.h>
#include <unistd.h>

#include "shell/FolderPart.h"

namespace {

// Asked with the rights the program writes with, not those of the user who started it.
bool Writable(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

bool FileAndFolderWritable(const std::string& file)
{
    const std::string folder = FolderPart(file);
    return Writable(file) && Writable(folder.empty() ? "." : folder);
}
