#include "config/SetUpFileReader.h"

#include "config/SetUpFileFormat.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <system_error>

namespace diag {

namespace {

constexpr std::int32_t kLargestModulePosition = 126;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// A fault of the file at a line; ends the reading.
struct FileFault {
    int line;
    std::string reason;
};

[[noreturn]] void Refuse(int line, std::string reason) { throw FileFault{line, std::move(reason)}; }

// Built by append: on operator+ of a literal GCC 12 warns falsely of overlapping copies (-Wrestrict).
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The length of the UTF-8 sequence at text[i], 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned minimum = 0;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    unsigned point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        point = (point << 6) | (next & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < minimum || point > 0x10FFFF || surrogate ? 0 : length;
}

// A line of text a person can read: UTF-8 without control characters but the tab.
void CheckLineBytes(std::string_view line, int number) {
    for (std::size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte == 0) {
            Refuse(number, "binary data (a NUL byte): this is no set-up file");
        }
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            Refuse(number, "a control character (byte " + std::to_string(byte) + "): this is no text file");
        }
        const std::size_t length = Utf8SequenceLength(line, i);
        if (length == 0) {
            Refuse(number, "bytes that are not UTF-8");
        }
        i += length;
    }
}

std::optional<std::int32_t> WholeNumber(std::string_view text, std::int32_t low, std::int32_t high) {
    std::int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

// What a section header names.
struct SectionName {
    enum Kind { Bus, Module, Channel } kind;
    std::int32_t module = 0;
    std::int32_t channel = 0;
};

std::optional<SectionName> ParseSectionName(std::string_view name) {
    if (name == BusSectionName()) {
        return SectionName{SectionName::Bus};
    }
    constexpr std::string_view kModule = "module ";
    constexpr std::string_view kChannel = " channel ";
    if (name.substr(0, kModule.size()) != kModule) {
        return std::nullopt;
    }
    name.remove_prefix(kModule.size());
    const auto channelAt = name.find(kChannel);
    const auto module = WholeNumber(name.substr(0, channelAt), 0, kLargestModulePosition);
    if (!module) {
        return std::nullopt;
    }
    if (channelAt == std::string_view::npos) {
        return SectionName{SectionName::Module, *module};
    }
    const auto channel = WholeNumber(name.substr(channelAt + kChannel.size()), 0, kChannelsPerModule - 1);
    if (!channel) {
        return std::nullopt;
    }
    return SectionName{SectionName::Channel, *module, *channel};
}

class Reader {
public:
    BusSetUp Read(std::string_view text) {
        for (int number = 1;; ++number) {
            const auto end = text.find('\n');
            std::string_view line = text.substr(0, end);
            if (number == 1 && line.substr(0, 3) == kByteOrderMark) {
                line.remove_prefix(3);
            }
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            TakeLine(line, number);
            if (end == std::string_view::npos) {
                break;
            }
            text.remove_prefix(end + 1);
        }
        CloseSection();
        if (!formatSeen_) {
            Refuse(0, "no \"format = " + std::to_string(kSetUpFormatVersion) + "\" line: this is no set-up file");
        }
        if (!busSeen_) {
            Refuse(0, "no [bus] section");
        }
        for (auto& [position, module] : modules_) {
            setUp_.modules.push_back(std::move(module));
        }
        return std::move(setUp_);
    }

private:
    // The section being read: its settings so far.
    struct OpenSection {
        SectionName name;
        int line = 0;
        std::vector<Setting> settings;  // that it must give
        std::map<Setting, double> values;
        std::set<std::string> keys;
        std::optional<std::string> serial;
        std::optional<std::int32_t> type;
    };

    void TakeLine(std::string_view line, int number) {
        if (line.size() > kLongestSetUpLine) {
            Refuse(number, "a line longer than " + std::to_string(kLongestSetUpLine) + " bytes");
        }
        CheckLineBytes(line, number);
        const std::string_view content = Trimmed(line);
        if (content.empty() || content.front() == '#' || content.front() == ';') {
            return;
        }
        if (content.front() == '[') {
            TakeSectionHeader(content, number);
            return;
        }
        const auto equals = content.find('=');
        if (equals == std::string_view::npos) {
            Refuse(number, "a line that is neither \"key = value\", a [section] nor a comment");
        }
        const std::string key(Trimmed(content.substr(0, equals)));
        const std::string value(Trimmed(content.substr(equals + 1)));
        if (key.empty()) {
            Refuse(number, "a line without a key before \"=\"");
        }
        if (!formatSeen_) {
            TakeFormat(key, value, number);
        } else if (!section_) {
            TakeHeaderKey(key, value, number);
        } else {
            TakeSectionKey(key, value, number);
        }
    }

    void TakeFormat(const std::string& key, const std::string& value, int number) {
        if (key != kFormatKey) {
            Refuse(number, "the first line must be \"format = " + std::to_string(kSetUpFormatVersion) +
                               "\": this is no set-up file");
        }
        const auto version = WholeNumber(value, 1, INT32_MAX);
        if (!version) {
            Refuse(number, "\"" + value + "\" is no format version");
        }
        if (*version > kSetUpFormatVersion) {
            Refuse(number, "format version " + value + " is newer than this program reads (" +
                               std::to_string(kSetUpFormatVersion) + "): a newer program wrote it");
        }
        formatSeen_ = true;
    }

    void TakeHeaderKey(const std::string& key, const std::string& value, int number) {
        std::string* target = key == kProgramKey ? &setUp_.program : key == kDateKey ? &setUp_.date : nullptr;
        if (target == nullptr) {
            Refuse(number, "unknown key \"" + key + "\" before the first section");
        }
        MarkKey(headerKeys_, key, number);
        *target = Unescaped(value, number);
    }

    void TakeSectionHeader(std::string_view content, int number) {
        if (content.back() != ']') {
            Refuse(number, "a section header without its closing \"]\"");
        }
        if (!formatSeen_) {
            Refuse(number, "a section before the \"format\" line: this is no set-up file");
        }
        const std::string name(Trimmed(content.substr(1, content.size() - 2)));
        const std::optional<SectionName> parsed = ParseSectionName(name);
        if (!parsed) {
            Refuse(number, "unknown section [" + name +
                               "]: only [bus], [module N] (N 0 to 126) and [module N channel C] (C 0 to 9)");
        }
        CloseSection();
        // By the name it means: "[module 03]" is "[module 3]".
        const std::string meant = NameOf(*parsed);
        if (!sectionNames_.insert(meant).second) {
            Refuse(number, "a second [" + meant + "] section");
        }
        OpenSection section{*parsed, number, {}, {}, {}, {}, {}};
        switch (parsed->kind) {
        case SectionName::Bus:
            busSeen_ = true;
            section.settings = BusSettings();
            break;
        case SectionName::Module:
            section.settings = ModuleSettings();
            break;
        case SectionName::Channel: {
            const auto module = modules_.find(parsed->module);
            if (module == modules_.end()) {
                Refuse(number,
                       "[" + name + "] before its module's section [" + ModuleSectionName(parsed->module) + "]");
            }
            section.settings = ChannelSettings(module->second.type);
            break;
        }
        }
        section_ = std::move(section);
    }

    void TakeSectionKey(const std::string& key, const std::string& value, int number) {
        OpenSection& section = *section_;
        if (section.name.kind == SectionName::Module && (key == kSerialKey || key == kTypeKey)) {
            MarkKey(section.keys, key, number);
            TakeIdentity(section, key, value, number);
            return;
        }
        for (const Setting setting : section.settings) {
            if (key != SettingKey(setting)) {
                continue;
            }
            MarkKey(section.keys, key, number);
            const ParsedValue parsed = ParseSettingValue(setting, value);
            if (!parsed.value) {
                Refuse(number, key + ": " + parsed.fault);
            }
            section.values[setting] = *parsed.value;
            return;
        }
        if (key == SettingKey(Setting::SensorType) && section.name.kind == SectionName::Channel) {
            Refuse(number, "\"sensor type\" on a module of type " +
                               AmplifierTypeText(modules_.at(section.name.module).type) +
                               ", whose sensor type cannot be chosen");
        }
        Refuse(number, "unknown key \"" + key + "\" in [" + CurrentSectionName() + "]");
    }

    void TakeIdentity(OpenSection& section, const std::string& key, const std::string& value, int number) {
        if (key == kTypeKey) {
            section.type = AmplifierTypeOf(value);
            if (!section.type) {
                Refuse(number,
                       "type: \"" + value + "\" is no amplifier type (RM-210, RM-220, RM-230, RM-240 or a code)");
            }
            return;
        }
        std::string serial = Unescaped(value, number);
        if (serial.empty() || serial.size() > tarvex::kRecordTextLength) {
            Refuse(number,
                   "serial number: empty or longer than " + std::to_string(tarvex::kRecordTextLength) + " bytes");
        }
        if (!serials_.insert(serial).second) {
            Refuse(number, "serial number " + value + " is given to two modules");
        }
        section.serial = std::move(serial);
    }

    static std::string NameOf(const SectionName& name) {
        switch (name.kind) {
        case SectionName::Bus:
            return BusSectionName();
        case SectionName::Module:
            return ModuleSectionName(name.module);
        case SectionName::Channel:
            break;
        }
        return ChannelSectionName(name.module, name.channel);
    }

    std::string CurrentSectionName() const { return NameOf(section_->name); }

    // Every setting the section must give, in the order the table gives them.
    Settings SettingsOf(const OpenSection& section) const {
        Settings settings;
        for (const Setting setting : section.settings) {
            const auto found = section.values.find(setting);
            if (found == section.values.end()) {
                Refuse(section.line, Joined({"[", CurrentSectionName(), "] lacks \"", SettingKey(setting), "\""}));
            }
            settings.push_back({setting, found->second});
        }
        return settings;
    }

    void CloseSection() {
        if (!section_) {
            return;
        }
        OpenSection& section = *section_;
        if (section.name.kind == SectionName::Module && (!section.serial || !section.type)) {
            Refuse(section.line,
                   Joined({"[", CurrentSectionName(), "] lacks \"", section.serial ? kTypeKey : kSerialKey, "\""}));
        }
        Settings settings = SettingsOf(section);
        switch (section.name.kind) {
        case SectionName::Bus:
            setUp_.settings = std::move(settings);
            break;
        case SectionName::Module:
            modules_[section.name.module] =
                ModuleSetUp{section.name.module, *section.serial, *section.type, std::move(settings), {}};
            break;
        case SectionName::Channel: {
            std::vector<ChannelSetUp>& channels = modules_.at(section.name.module).channels;
            auto at = channels.begin();
            while (at != channels.end() && at->channel < section.name.channel) {
                ++at;
            }
            channels.insert(at, ChannelSetUp{section.name.channel, std::move(settings)});
            break;
        }
        }
        section_.reset();
    }

    static void MarkKey(std::set<std::string>& keys, const std::string& key, int number) {
        if (!keys.insert(key).second) {
            Refuse(number, "\"" + key + "\" a second time in the same section");
        }
    }

    static std::string Unescaped(const std::string& value, int number) {
        std::optional<std::string> bytes = UnescapedText(value);
        if (!bytes) {
            Refuse(number, "a broken escape in \"" + value + "\" (\\\\ or \\xHH)");
        }
        return std::move(*bytes);
    }

    BusSetUp setUp_;
    bool formatSeen_ = false;
    bool busSeen_ = false;
    std::optional<OpenSection> section_;
    std::set<std::string> sectionNames_;
    std::set<std::string> headerKeys_;
    std::set<std::string> serials_;
    std::map<std::int32_t, ModuleSetUp> modules_;
};

}  // namespace

std::string SetUpFileError::Message() const {
    return line == 0 ? file + ": " + reason : file + ", line " + std::to_string(line) + ": " + reason;
}

SetUpFileResult ParseSetUpFile(std::string_view text, const std::string& fileName) {
    if (Trimmed(text).empty()) {
        return SetUpFileError{fileName, 0, "the file is empty"};
    }
    try {
        return Reader().Read(text);
    } catch (const FileFault& fault) {
        // A tab is the one control character a line may hold; a reason that quotes it
        // shows a blank, so that the message stays one line.
        std::string reason = fault.reason;
        std::replace(reason.begin(), reason.end(), '\t', ' ');
        return SetUpFileError{fileName, fault.line, std::move(reason)};
    }
}

SetUpFileResult ReadSetUpFile(const std::filesystem::path& path, const std::string& fileName) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return SetUpFileError{fileName, 0, "cannot be read: " + error.message()};
    }
    if (size > kLargestSetUpFile) {
        return SetUpFileError{
            fileName, 0,
            Joined({"larger than ", std::to_string(kLargestSetUpFile / (1024 * 1024)), " MB: this is no set-up file"})};
    }
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!file || !file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return SetUpFileError{fileName, 0, "cannot be read"};
    }
    return ParseSetUpFile(text, fileName);
}

}  // namespace diag
