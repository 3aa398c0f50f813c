/*
 * Cuts a path after its last slash: "/data/a.mpr" gives "/data/", and "a.mpr" gives nothing.
 */
#include "FolderPart.h"

std::string FolderPart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
