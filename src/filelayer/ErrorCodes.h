#pragma once

#include <cstdint>
#include <string>

// The layer's own error codes: what FileError holds and ErrorText describes.
constexpr std::uint16_t feFileNotFound = 1;
constexpr std::uint16_t fePathNotFound = 2;
constexpr std::uint16_t feWriteError = 3;
constexpr std::uint16_t feReadError = 4;
constexpr std::uint16_t feAccessDenied = 5;
constexpr std::uint16_t feTooManyOpenFiles = 6;
constexpr std::uint16_t feOutOfMemory = 7;
constexpr std::uint16_t feSeekError = 8;
constexpr std::uint16_t feInvalidParameters = 9;
constexpr std::uint16_t feSharingViolation = 10;
constexpr std::uint16_t feNotOpen = 11;
constexpr std::uint16_t feInvalidHandle = 12;
constexpr std::uint16_t feWildcards = 13;
constexpr std::uint16_t feFileExists = 14;
constexpr std::uint16_t feRequestTooLarge = 15;
constexpr std::uint16_t feWriteProtect = 16;
constexpr std::uint16_t feLockingViolation = 17;
constexpr std::uint16_t feNonDosDisk = 18;
constexpr std::uint16_t feFileIsDevice = 19;
constexpr std::uint16_t feInvalidFormat = 20;
constexpr std::uint16_t feUnknown = 65535;

// System error codes (the DOS and OS/2 numbering) that backends report.
constexpr std::uint32_t osFileNotFound = 2;
constexpr std::uint32_t osPathNotFound = 3;
constexpr std::uint32_t osTooManyOpenFiles = 4;
constexpr std::uint32_t osAccessDenied = 5;
constexpr std::uint32_t osInvalidHandle = 6;
constexpr std::uint32_t osWriteProtect = 19;
constexpr std::uint32_t osNotDosDisk = 26;
constexpr std::uint32_t osWriteFault = 29;
constexpr std::uint32_t osReadFault = 30;
constexpr std::uint32_t osGeneralFailure = 31;
constexpr std::uint32_t osSharingViolation = 32;
constexpr std::uint32_t osLockViolation = 33;
constexpr std::uint32_t osFileExists = 80;
constexpr std::uint32_t osNegativeSeek = 131;
constexpr std::uint32_t osSeekOnDevice = 132;

// Which column of the translation applies: the plain DOS one, or the extended one of
// systems that know sharing and lock failures (the one this build uses).
enum class TErrorTable { Dos, Extended };

// Translates a system code; an untranslated code is kept in UnmappedOsError.
std::uint16_t MapOsError(std::uint32_t code, TErrorTable table = TErrorTable::Extended);

std::string ErrorText(std::uint16_t code);

extern thread_local std::uint32_t UnmappedOsError;
