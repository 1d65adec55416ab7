#pragma once

// Profile (INI) files with the semantics the settings code relies on:
// sections and keys match case-insensitively, a missing file or key reads as
// the caller's default, bools are written "1"/"0" and any non-zero integer
// reads as true. Lines end with CR LF, LF or a lone CR. Writes collect in memory and reach the disk as one
// whole-file rewrite (temporary file, then rename), so a crash or a full disk
// never leaves a half-written file behind.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace win {

class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty. Lines that
    // are neither "[section]" nor "key=value" are kept but never match a key.
    explicit IniFile(std::filesystem::path file);
    // Writes pending changes (best effort; call UpdateFile to see failures).
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::filesystem::path& fileName() const { return file_; }
    // True when the file existed and was read.
    bool existed() const { return existed_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal (or "0x" hexadecimal) integer; text that is not a number gives def.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // Any non-zero integer is true; text that is not a number gives def.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // Decimal number with '.' or ',' as separator; anything else gives def.
    double ReadFloat(const std::string& section, const std::string& key, double def) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void WriteFloat(const std::string& section, const std::string& key, double value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // Section names in file order.
    std::vector<std::string> ReadSections() const;
    // Key names of a section in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // "key=value" lines of a section in file order.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    // The lines as read (or as last written), without their line breaks;
    // line i is line i + 1 of the file.
    std::size_t LineCount() const { return lines_.size(); }
    const std::string& LineText(std::size_t i) const { return lines_[i].text; }

    // Writes the whole file at once if anything changed. False when it could
    // not be written; the old file is then left as it was.
    bool UpdateFile();

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;  // the line as read or as last written, without its line break
        Kind kind = Kind::Other;
        std::string section;  // folded name of the section the line belongs to ("" before the first)
        std::string key;      // folded key of a key=value line, empty otherwise
        std::string name;     // section or key name as spelt in the file
        std::string value;    // trimmed value of a key=value line
    };
    static Line ParseLine(const std::string& text, const std::string& currentSection, bool firstLine);
    std::ptrdiff_t FindKey(const std::string& foldedSection, const std::string& foldedKey) const;

    std::filesystem::path file_;
    std::vector<Line> lines_;
    std::string lineBreak_ = "\r\n";  // kept as the file had it
    bool existed_ = false;
    bool unreadable_ = false;  // present but not read: never overwrite it
    bool dirty_ = false;
};

}  // namespace win
