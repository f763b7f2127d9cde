#include "config/SetUpFileFormat.h"

#include "device/CodeTables.h"

#include <charconv>
#include <cstdio>

namespace diag {

namespace {

constexpr std::int32_t kKnownTypes[] = {5102, 5103, 5104, 5105};

bool Printable(unsigned char byte) { return byte >= 0x20 && byte < 0x7f; }

int HexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::string BusSectionName() { return "bus"; }

std::string ModuleSectionName(std::int32_t position) { return "module " + std::to_string(position); }

std::string ChannelSectionName(std::int32_t position, std::int32_t channel) {
    return ModuleSectionName(position) + " channel " + std::to_string(channel);
}

std::string AmplifierTypeText(std::int32_t type) {
    for (const std::int32_t known : kKnownTypes) {
        if (known == type) {
            return Tarvex_APTypeText(type);
        }
    }
    return std::to_string(type);
}

std::optional<std::int32_t> AmplifierTypeOf(const std::string& text) {
    for (const std::int32_t known : kKnownTypes) {
        if (Tarvex_APTypeText(known) == text) {
            return known;
        }
    }
    std::int32_t code = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, code);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return code;
}

std::string EscapedText(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool atAnEnd = i == 0 || i + 1 == bytes.size();
        if (byte == '\\') {
            text += "\\\\";
        } else if (Printable(byte) && !(byte == ' ' && atAnEnd)) {
            text += static_cast<char>(byte);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        }
    }
    return text;
}

std::optional<std::string> UnescapedText(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            ++i;
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x' || HexDigit(text[i + 2]) < 0 || HexDigit(text[i + 3]) < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
        i += 3;
    }
    return bytes;
}

}  // namespace diag
