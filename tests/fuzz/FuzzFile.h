#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A folder of its own for the fuzzer's whole run, holding the one file each input is written to.
class TFuzzFolder {
public:
    TFuzzFolder();
    ~TFuzzFolder();
    TFuzzFolder(const TFuzzFolder&) = delete;
    TFuzzFolder& operator=(const TFuzzFolder&) = delete;

    // The folder with a trailing separator, as the readers take it.
    [[nodiscard]] const std::string& Folder() const { return FFolder; }
    // Replaces the file `name` in the folder with the input; answers its full name.
    std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const;

private:
    std::string FFolder;
};
