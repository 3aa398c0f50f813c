#include "FileWritable.h"

#include <unistd.h>

#include "shell/FolderPart.h"

bool FileAndFolderWritable(const std::string& file)
{
    const std::string folder = FolderPart(file);
    return access(file.c_str(), W_OK) == 0 && access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}
