/*
 * Makes a temporary folder for the fuzzers, writes their inputs into it and removes it at the end.
 */
#include "FuzzFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TFuzzFolder::TFuzzFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmo-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the fuzzer");
    FFolder = pattern + "/";
}

TFuzzFolder::~TFuzzFolder()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

std::string TFuzzFolder::Write(const std::string& name, const std::uint8_t* data, std::size_t size) const
{
    const std::string file = FFolder + name;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + file);
    return file;
}
