#pragma once

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The text of an initialisation file, line by line, read and changed by the platform's rules:
// section and key names match without regard to case and blanks around names and values do
// not count; of two equal keys in a section, and of two sections of one name, the first
// counts and the later one is neither read nor written; a value read loses one pair of
// enclosing quotes. A change touches only the line of its key, so every other byte - comments,
// blank lines, lines without '=', unknown entries, a byte order mark, CR LF line ends - stays.
class TIniText {
public:
    explicit TIniText(std::string_view bytes = {});
    // The sections hold places in the lines, which a move keeps and a copy would not.
    TIniText(TIniText&&) = default;
    TIniText& operator=(TIniText&&) = default;
    TIniText(const TIniText&) = delete;
    TIniText& operator=(const TIniText&) = delete;

    // nullopt when the section or the key is not there.
    [[nodiscard]] std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Each key name of the section once, in file order, spelt as it first stands.
    [[nodiscard]] std::vector<std::string> Keys(std::string_view section) const;

    // A key written again after the erase keeps its old line, unchanged when its value is;
    // a section erased and never written again goes with all its lines.
    void EraseSection(std::string_view section);
    // A key not there yet follows the last key of its section; a section not there yet is
    // added at the end.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    [[nodiscard]] std::string Bytes() const;

private:
    enum class TKind { Other, Section, Key };

    struct TLine {
        std::string Text; // as it stands, without its line end
        std::string End;  // "\n", "\r\n", or empty for a last line without one
        TKind Kind = TKind::Other;
        std::string Name; // of the section or key, spelt as it stands
        bool Erased = false;
    };
    using TLines = std::list<TLine>;
    using TPlace = TLines::iterator;
    using TConstPlace = TLines::const_iterator;

    // The first section of a name, the only one read and written.
    struct TSection {
        TPlace Header;
        // Where a new key goes: after the last key line, or after the header.
        TPlace LastKey;
        // The first line of each key name, by its name in small letters.
        std::unordered_map<std::string, TPlace> Keys;
    };

    static TLine Classified(std::string_view text, std::string end);
    void Index(TPlace line, TSection*& current);
    [[nodiscard]] const TSection* Find(std::string_view section) const;
    [[nodiscard]] std::optional<TPlace> FindKey(const TSection& section, std::string_view key) const;
    [[nodiscard]] TConstPlace SectionEnd(TConstPlace header) const;
    [[nodiscard]] bool HasLaterSection(TConstPlace header) const;
    // Gives the line before it the line end it may lack.
    TPlace Insert(TPlace before, std::string text, TKind kind, std::string_view name);

    std::string FByteOrderMark;
    TLines FLines;
    std::unordered_map<std::string, TSection> FSections;
    // What new lines end with: the file's own line end.
    std::string FLineEnd = "\n";
};
