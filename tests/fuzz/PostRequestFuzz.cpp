#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "updater/PostRequest.h"

// Any bytes as tbpost's TASK value and arguments: the parts between NUL bytes, the first
// one the TASK value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    (void)ParseTaskNumber(parts.front());
    const std::vector<std::string> args(parts.begin() + 1, parts.end());
    TPostRequest request;
    (void)OutcomeMessage(ReadPostRequest(args, parts.front().c_str(), request));
    TPostRequest noTask;
    (void)ReadPostRequest(args, nullptr, noTask);
    return 0;
}
