#include "IniText.h"

#include <algorithm>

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

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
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
    return keyLine.substr(keyLine.find('=') + 1);
}

} // namespace

TIniText::TIniText(std::string_view bytes)
{
    if (bytes.starts_with(ByteOrderMark)) {
        FByteOrderMark = ByteOrderMark;
        bytes.remove_prefix(ByteOrderMark.size());
    }
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        std::string_view text = bytes.substr(0, newline);
        std::string end;
        if (newline == std::string_view::npos) {
            bytes = {};
        } else {
            end = text.ends_with('\r') ? "\r\n" : "\n";
            text.remove_suffix(end.size() - 1);
            bytes.remove_prefix(newline + 1);
        }
        FLines.push_back(Classified(text, std::move(end)));
    }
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
    if (content.starts_with('[') && close != std::string_view::npos) {
        line.Kind = TKind::Section;
        line.Name = Trimmed(content.substr(1, close - 1));
    } else if (!content.starts_with(';') && equals != std::string_view::npos) {
        line.Kind = TKind::Key;
        line.Name = Trimmed(content.substr(0, equals));
    }
    return line;
}

std::optional<std::size_t> TIniText::FindSection(std::string_view name) const
{
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].Kind == TKind::Section && SameName(FLines[i].Name, name))
            return i;
    return std::nullopt;
}

std::size_t TIniText::SectionEnd(std::size_t header) const
{
    std::size_t end = header + 1;
    while (end < FLines.size() && FLines[end].Kind != TKind::Section)
        ++end;
    return end;
}

std::optional<std::size_t> TIniText::FindKey(std::size_t header, std::string_view name, bool erased) const
{
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const TLine& line = FLines[i];
        if (line.Kind == TKind::Key && (erased || !line.Erased) && SameName(line.Name, name))
            return i;
    }
    return std::nullopt;
}

bool TIniText::HasLaterSection(std::size_t header) const
{
    for (std::size_t i = SectionEnd(header); i < FLines.size(); ++i)
        if (FLines[i].Kind == TKind::Section && SameName(FLines[i].Name, FLines[header].Name))
            return true;
    return false;
}

std::optional<std::string> TIniText::Value(std::string_view section, std::string_view key) const
{
    const std::optional<std::size_t> header = FindSection(section);
    if (!header)
        return std::nullopt;
    const std::optional<std::size_t> line = FindKey(*header, key, false);
    if (!line)
        return std::nullopt;
    return std::string(ReadValue(ValuePart(FLines[*line].Text)));
}

std::vector<std::string> TIniText::Keys(std::string_view section) const
{
    std::vector<std::string> names;
    const std::optional<std::size_t> header = FindSection(section);
    if (!header)
        return names;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        const TLine& line = FLines[i];
        const auto same = [&line](const std::string& name) { return SameName(name, line.Name); };
        if (line.Kind == TKind::Key && !line.Erased && std::ranges::none_of(names, same))
            names.push_back(line.Name);
    }
    return names;
}

void TIniText::EraseSection(std::string_view section)
{
    const std::optional<std::size_t> header = FindSection(section);
    if (!header)
        return;
    FLines[*header].Erased = true;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i)
        FLines[i].Erased = FLines[i].Kind == TKind::Key;
}

void TIniText::Write(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::optional<std::size_t> header = FindSection(section);
    if (!header) {
        Insert(FLines.size(), "[" + std::string(section) + "]", TKind::Section, section);
        Insert(FLines.size(), keyLine, TKind::Key, key);
        return;
    }
    FLines[*header].Erased = false;
    if (const std::optional<std::size_t> found = FindKey(*header, key, true)) {
        TLine& line = FLines[*found];
        line.Erased = false;
        // A value that reads the same keeps its line byte for byte.
        if (ReadValue(ValuePart(line.Text)) != ReadValue(value))
            line.Text = line.Text.substr(0, line.Text.find('=') + 1) + std::string(value);
        return;
    }
    std::size_t lastKey = *header;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i)
        if (FLines[i].Kind == TKind::Key)
            lastKey = i;
    Insert(lastKey + 1, keyLine, TKind::Key, key);
}

void TIniText::Insert(std::size_t at, std::string text, TKind kind, std::string_view name)
{
    if (at > 0 && FLines[at - 1].End.empty())
        FLines[at - 1].End = FLineEnd;
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at),
                  TLine{.Text = std::move(text), .End = FLineEnd, .Kind = kind, .Name = std::string(name), .Erased = false});
}

std::string TIniText::Bytes() const
{
    std::string bytes = FByteOrderMark;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const TLine& line = FLines[i];
        if (line.Kind == TKind::Section && line.Erased) {
            // Kept, empty, where a later section of its name would otherwise come to life.
            if (HasLaterSection(i))
                bytes += line.Text + line.End;
            i = SectionEnd(i) - 1;
        } else if (!line.Erased) {
            bytes += line.Text + line.End;
        }
    }
    return bytes;
}
