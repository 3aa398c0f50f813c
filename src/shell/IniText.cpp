/*
 * Keeps the file as a list of lines and an index of its sections and keys that points into that
 * list. The constructor splits the bytes, classifies each line and indexes it; Value and Write go
 * through the index, while Keys and Bytes walk the lines to keep file order. Erasing only marks
 * lines, so that a later Write can revive them in place, and Bytes decides what is left out. The
 * index relies on list iterators staying valid when lines are inserted, and no line is ever
 * removed from the list.
 */
#include "IniText.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Ctrl+Z too: DOS editors end a file with it.
constexpr std::string_view Blanks = " \t\r\v\f\x1A";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Names match without regard to case.
std::string Folded(std::string_view name)
{
    // Only A to Z are folded, so other bytes, such as those of accented letters, must match
    // exactly.
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// As the platform reads a value: without the blanks around it and one pair of enclosing
// quotes, double or single.
std::string_view ReadValue(std::string_view raw)
{
    const std::string_view value = Trimmed(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view ValuePart(std::string_view keyLine)
{
    // The first '=' divides, so "a=b=c" has the value "b=c".
    return keyLine.substr(keyLine.find('=') + 1);
}

} // namespace

TIniText::TIniText(std::string_view bytes)
{
    if (bytes.starts_with(ByteOrderMark)) {
        FByteOrderMark = ByteOrderMark;
        bytes.remove_prefix(ByteOrderMark.size());
    }
    // Points into FSections, whose elements stay where they are when the map grows.
    TSection* current = nullptr;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        std::string_view text = bytes.substr(0, newline);
        std::string end;
        if (newline == std::string_view::npos) {
            bytes = {};
        } else {
            end = text.ends_with('\r') ? "\r\n" : "\n";
            // Takes off the '\r' alone: "\r\n" has size 2, so one character goes; "\n" has size 1,
            // so none does.
            text.remove_suffix(end.size() - 1);
            bytes.remove_prefix(newline + 1);
        }
        Index(FLines.insert(FLines.end(), Classified(text, std::move(end))), current);
    }
    // The first line end found serves for new lines, even in a file that mixes both kinds. Without
    // any, the default "\n" stays.
    const auto ended = std::ranges::find_if(FLines, [](const TLine& line) { return !line.End.empty(); });
    if (ended != FLines.end())
        FLineEnd = ended->End;
}

TIniText::TLine TIniText::Classified(std::string_view text, std::string end)
{
    TLine line;
    line.Text = text;
    line.End = std::move(end);
    const std::string_view content = Trimmed(text);
    const std::size_t close = content.rfind(']');
    const std::size_t equals = content.find('=');
    // The last ']' closes the name, so "[a]b] x" is section "a]b" and what follows is ignored.
    // Without a ']' the line can still be a key: "[x=1" has the key name "[x".
    if (content.starts_with('[') && close != std::string_view::npos) {
        line.Kind = TKind::Section;
        line.Name = Trimmed(content.substr(1, close - 1));
    } else if (!content.starts_with(';') && equals != std::string_view::npos) {
        line.Kind = TKind::Key;
        line.Name = Trimmed(content.substr(0, equals));
    }
    return line;
}

// `current` is the section the lines read so far belong to; none before the first section
// and within a later section of a name already seen.
void TIniText::Index(TPlace line, TSection*& current)
{
    if (line->Kind == TKind::Section) {
        // For a name already seen nothing is added and `current` becomes null, which keeps the
        // keys below it out of the index.
        const auto [section, first] = FSections.try_emplace(Folded(line->Name), TSection{line, line, {}});
        current = first ? &section->second : nullptr;
    } else if (line->Kind == TKind::Key && current) {
        current->Keys.try_emplace(Folded(line->Name), line);
        // Moves on for a repeated key too, so that a new key goes below every key line of the
        // section.
        current->LastKey = line;
    }
}

const TIniText::TSection* TIniText::Find(std::string_view section) const
{
    const auto found = FSections.find(Folded(section));
    return found == FSections.end() ? nullptr : &found->second;
}

std::optional<TIniText::TPlace> TIniText::FindKey(const TSection& section, std::string_view key) const
{
    const auto found = section.Keys.find(Folded(key));
    return found == section.Keys.end() ? std::nullopt : std::optional(found->second);
}

TIniText::TConstPlace TIniText::SectionEnd(TConstPlace header) const
{
    // Stops at the next header of whatever name, erased or not.
    return std::find_if(std::next(header), FLines.end(), [](const TLine& line) { return line.Kind == TKind::Section; });
}

bool TIniText::HasLaterSection(TConstPlace header) const
{
    const std::string name = Folded(header->Name);
    return std::any_of(SectionEnd(header), FLines.end(), [&name](const TLine& line) {
        return line.Kind == TKind::Section && Folded(line.Name) == name;
    });
}

std::optional<std::string> TIniText::Value(std::string_view section, std::string_view key) const
{
    const TSection* found = Find(section);
    const std::optional<TPlace> line = found ? FindKey(*found, key) : std::nullopt;
    // An erased key line has no later line of its name to read instead: the erase took them all.
    if (!line || (*line)->Erased)
        return std::nullopt;
    return std::string(ReadValue(ValuePart((*line)->Text)));
}

std::vector<std::string> TIniText::Keys(std::string_view section) const
{
    std::vector<std::string> names;
    const TSection* found = Find(section);
    if (!found)
        return names;
    std::unordered_set<std::string> seen;
    const TConstPlace end = SectionEnd(found->Header);
    // The lines are walked because the key map has no order. `seen` drops later spellings: of
    // "Name" and "NAME" only "Name" is listed.
    for (TConstPlace line = std::next(found->Header); line != end; ++line)
        if (line->Kind == TKind::Key && !line->Erased && seen.insert(Folded(line->Name)).second)
            names.push_back(line->Name);
    return names;
}

void TIniText::EraseSection(std::string_view section)
{
    const auto found = FSections.find(Folded(section));
    if (found == FSections.end())
        return;
    const TPlace header = found->second.Header;
    header->Erased = true;
    const TConstPlace end = SectionEnd(header);
    // Only key lines are marked. Comments and blank lines return with the header if the section is
    // written again; until then Bytes skips them along with it. The index keeps its entries, so
    // Write still finds the old lines.
    for (TPlace line = std::next(header); line != end; ++line)
        line->Erased = line->Kind == TKind::Key;
}

void TIniText::Write(std::string_view section, std::string_view key, std::string_view value)
{
    auto found = FSections.find(Folded(section));
    if (found == FSections.end()) {
        const TPlace header = Insert(FLines.end(), "[" + std::string(section) + "]", TKind::Section, section);
        found = FSections.try_emplace(Folded(section), TSection{header, header, {}}).first;
    }
    TSection& target = found->second;
    // Brings back the header, but each erased key stays out until it is written itself.
    target.Header->Erased = false;
    // A changed value replaces all that follows the '=': writing 2 over "Size = 1" gives "Size
    // =2", with the name's spelling and blanks kept.
    if (const std::optional<TPlace> line = FindKey(target, key)) {
        (*line)->Erased = false;
        // A value that reads the same keeps its line byte for byte.
        if (ReadValue(ValuePart((*line)->Text)) != ReadValue(value))
            (*line)->Text = (*line)->Text.substr(0, (*line)->Text.find('=') + 1) + std::string(value);
        return;
    }
    // Going right after the last key line leaves trailing blank lines and comments below the new
    // key. LastKey may be an erased line, which still holds its place in the list.
    target.LastKey = Insert(std::next(target.LastKey), std::string(key) + "=" + std::string(value), TKind::Key, key);
    target.Keys.try_emplace(Folded(key), target.LastKey);
}

TIniText::TPlace TIniText::Insert(TPlace before, std::string text, TKind kind, std::string_view name)
{
    // Only the file's last line can lack an end; without one the new text would run on in the same
    // line.
    if (before != FLines.begin() && std::prev(before)->End.empty())
        std::prev(before)->End = FLineEnd;
    return FLines.insert(before, TLine{.Text = std::move(text), .End = FLineEnd, .Kind = kind,
                                       .Name = std::string(name), .Erased = false});
}

std::string TIniText::Bytes() const
{
    std::string bytes = FByteOrderMark;
    for (TConstPlace line = FLines.begin(); line != FLines.end();) {
        if (line->Kind == TKind::Section && line->Erased) {
            // Kept, empty, where a later section of its name would otherwise come to life.
            if (HasLaterSection(line))
                bytes += line->Text + line->End;
            // Goes to the next header without stepping past it, since that one may be erased as
            // well.
            line = SectionEnd(line);
            continue;
        }
        if (!line->Erased)
            bytes += line->Text + line->End;
        ++line;
    }
    return bytes;
}
