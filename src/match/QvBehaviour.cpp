#include "match/QvBehaviour.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text)
    {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

std::vector<std::string> SplitActivePathLines(const std::string& header, const std::string& path)
{
    std::string cleaned;
    for (size_t i = 0; i < path.size(); ++i)
    {
        if (path[i] == '!' && i + 1 < path.size() && path[i + 1] == '!')
            ++i;
        else
            cleaned += path[i];
    }
    const std::vector<std::string> parts = Split(header + cleaned, '|');
    std::vector<std::string> lines;
    for (size_t i = 1; i + 1 < parts.size(); ++i)
        if (parts[i].find("->") == std::string::npos)
            lines.push_back(parts[i]);
    const std::vector<std::string> pieces = Split(parts.back(), '>');
    if (pieces.size() >= 2)
    {
        const std::string& failed = pieces[pieces.size() - 2];
        const std::string guard = failed.substr(0, failed.find('-'));
        if (!guard.empty())
            lines.push_back(guard);
    }
    lines.push_back(pieces.back());
    return lines;
}
