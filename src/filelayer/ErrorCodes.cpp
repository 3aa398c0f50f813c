/*
 * Translates system error codes into the layer's own codes and those into English texts.
 * MapOsError looks a code up in one table with a column for each TErrorTable value, and ErrorText
 * uses the result as an index into a second table. A code with no translation becomes feUnknown,
 * and its raw number stays in UnmappedOsError for the calling thread.
 */
#include "ErrorCodes.h"

#include <array>

thread_local std::uint32_t UnmappedOsError = 0;

namespace {

struct TOsErrorRow {
    std::uint32_t Os;
    std::uint16_t Dos;
    std::uint16_t Extended;
};

constexpr std::array<TOsErrorRow, 13> OsErrorRows{{
    {osFileNotFound, feFileNotFound, feFileNotFound},
    {osPathNotFound, fePathNotFound, fePathNotFound},
    {osTooManyOpenFiles, feTooManyOpenFiles, feTooManyOpenFiles},
    {osAccessDenied, feAccessDenied, feAccessDenied},
    {osInvalidHandle, feInvalidHandle, feInvalidHandle},
    {osWriteProtect, feUnknown, feWriteProtect},
    {osNotDosDisk, feUnknown, feNonDosDisk},
    {osWriteFault, feUnknown, feWriteError},
    {osSharingViolation, feUnknown, feSharingViolation},
    {osLockViolation, feUnknown, feLockingViolation},
    {osFileExists, feFileExists, feFileExists},
    {osNegativeSeek, feUnknown, feSeekError},
    {osSeekOnDevice, feUnknown, feFileIsDevice},
}};

// The position is the layer's code, from 0 for unknown to feInvalidFormat at 20, so a new text
// must go in at the index of its constant.
constexpr std::array<const char*, 21> ErrorTexts{
    "Unknown error",
    "File not found",
    "Path not found",
    "Write error",
    "Read error",
    "Access denied",
    "Too many open files",
    "Out of memory",
    "Seek error",
    "(LYR) Invalid call parameters",
    "Sharing violation",
    "(LYR) Invalid file handle (not open for I/O)",
    "Invalid file handle",
    "(LYR) Wildcards not allowed in name",
    "File exists",
    "(LYR) Request too large",
    "Attempted write-protect violation",
    "Locking violation",
    "Non DOS disk",
    "File is device",
    "Invalid format",
};

} // namespace

std::uint16_t MapOsError(std::uint32_t code, TErrorTable table)
{
    std::uint16_t mapped = feUnknown;
    for (const auto& row : OsErrorRows)
        if (row.Os == code)
            mapped = table == TErrorTable::Dos ? row.Dos : row.Extended;
    // This also catches codes that have a row but no equivalent in the chosen column:
    // osSharingViolation gives feSharingViolation in the extended column, but feUnknown in the DOS
    // one, and is then kept here. A successful translation leaves the earlier value standing.
    if (mapped == feUnknown)
        UnmappedOsError = code;
    return mapped;
}

std::string ErrorText(std::uint16_t code)
{
    // Codes outside the table (no caller produces one) read as unknown.
    return code < ErrorTexts.size() ? ErrorTexts[code] : ErrorTexts[0];
}
