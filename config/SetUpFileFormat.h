// The text form of a set-up file (docs/setup-files.md): its version, its keys and
// sections, and the escapes of its free texts, shared by the writer and the reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace diag {

inline constexpr std::int32_t kSetUpFormatVersion = 1;

inline constexpr char kFormatKey[] = "format";
inline constexpr char kProgramKey[] = "program";
inline constexpr char kDateKey[] = "date";
inline constexpr char kSerialKey[] = "serial number";
inline constexpr char kTypeKey[] = "type";

// "[bus]", "[module 3]", "[module 3 channel 2]".
std::string BusSectionName();
std::string ModuleSectionName(std::int32_t position);
std::string ChannelSectionName(std::int32_t position, std::int32_t channel);

// A module's type as the file names it: "RM-230", or its code for a type the program
// has no name for; the reader takes both.
std::string AmplifierTypeText(std::int32_t type);
std::optional<std::int32_t> AmplifierTypeOf(const std::string& text);

// A text of the library (8-bit, any byte) as a value of the file: printable ASCII as it
// is, a backslash doubled, every other byte and a blank at either end as \xHH, so that
// the file stays UTF-8 and the text keeps every byte.
std::string EscapedText(const std::string& bytes);
// The bytes back; nothing for a broken escape.
std::optional<std::string> UnescapedText(const std::string& text);

}  // namespace diag
