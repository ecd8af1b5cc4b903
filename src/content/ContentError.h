#pragma once
// Errors raised by the content store: a number, a source and a description, as the
// program shows them to the user.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sarovend {

// The object-error base value the codec's error numbers are built on.
inline constexpr std::int32_t kObjectErrorBase = -2147221504;

// Error numbers of the content store.
enum ContentErrorNumber : std::int32_t {
    kErrIdentification = kObjectErrorBase,     // stream with an unknown "HE" kind byte
    kErrSourceMissing = kObjectErrorBase,      // encodeFile/addFiles with a missing source
    kErrChecksum = kObjectErrorBase,           // decoded bytes do not match the stored check byte
    kErrCorruptStream = kObjectErrorBase + 1,  // short stream or unusable code table
    kErrFileNotFound = 53,                     // archive or source file missing
    kErrBadFileNameOrNumber = 52,              // output file cannot be written
    kErrInputPastEnd = 62,                     // archive or member shorter than it claims
    kErrSubscriptOutOfRange = 9,               // member name not in the directory
    kErrTypeMismatch = 13,                     // directory field that is not a number
};

class ContentError : public std::runtime_error {
public:
    ContentError(std::int32_t number, std::string source, std::string description)
        : std::runtime_error(source + ": " + description), number_(number), source_(std::move(source)),
          description_(std::move(description)) {}

    std::int32_t number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }

private:
    std::int32_t number_;
    std::string source_;
    std::string description_;
};

}  // namespace sarovend
