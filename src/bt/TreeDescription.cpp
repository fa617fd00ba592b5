#include "bt/TreeDescription.h"

#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace myBT {
namespace {

struct SLine
{
    int32_t m_iNumber = 0;
    int32_t m_iIndent = 0;
    std::string m_sText;
};

std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Letters, digits, "_" and any byte of a non-ASCII character.
bool IsWordChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '_';
}

bool IsWord(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsWordChar(c))
            return false;
    return true;
}

// Where "->" first stands outside a quoted text, or npos.
size_t FindArrow(const std::string& text)
{
    bool quoted = false;
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] == '"')
            quoted = !quoted;
        else if (!quoted && text[i] == '-' && text[i + 1] == '>')
            return i;
    }
    return std::string::npos;
}

class CParser
{
public:
    CParser(STreeDescription& out) : m_rOut(out) {}

    void Run(const char* text)
    {
        SplitLines(text ? text : "");
        if (!m_arrLines.empty())
            ParseChain(m_rOut.m_arrChain, m_arrLines[0].m_iIndent);
        for (; m_uPos < m_arrLines.size(); ++m_uPos)
            Error(m_arrLines[m_uPos].m_iNumber, "indented less than the first line");
    }

private:
    void Error(int32_t line, const std::string& text) { m_rOut.m_arrErrors.push_back({line, text}); }

    void SplitLines(const char* text)
    {
        int32_t number = 0;
        const char* at = text;
        while (*at)
        {
            const char* end = std::strchr(at, '\n');
            const size_t length = end ? static_cast<size_t>(end - at) : std::strlen(at);
            const std::string raw(at, length);
            at += length + (end ? 1 : 0);
            ++number;
            const std::string content = Trim(raw);
            if (content.empty() || content[0] == '#')
                continue;
            size_t indent = raw.find_first_not_of(' ');
            if (raw[indent] == '\t')
            {
                Error(number, "indent with spaces, not tabs");
                continue;
            }
            if (!StartsWith(content, "- "))
            {
                Error(number, "a line must start with \"- \"");
                continue;
            }
            m_arrLines.push_back({number, static_cast<int32_t>(indent), Trim(content.substr(2))});
        }
    }

    void ParseChain(std::vector<SDescriptionItem>& chain, int32_t indent)
    {
        bool closed = false;
        while (m_uPos < m_arrLines.size())
        {
            const SLine& line = m_arrLines[m_uPos];
            if (line.m_iIndent < indent)
                return;
            ++m_uPos;
            if (line.m_iIndent > indent)
            {
                Error(line.m_iNumber, "indented deeper than its list, under no block whose body is a list");
                continue;
            }
            if (closed)
                Error(line.m_iNumber, "nothing may follow the else of a chain");
            SDescriptionItem item;
            item.m_iLine = line.m_iNumber;
            if (!ParseItem(line, item))
                continue;
            if (item.m_bChainBody)
            {
                if (m_uPos < m_arrLines.size() && m_arrLines[m_uPos].m_iIndent > indent)
                    ParseChain(item.m_arrChain, m_arrLines[m_uPos].m_iIndent);
                if (item.m_arrChain.empty())
                    Error(line.m_iNumber, "the block's body is neither a leaf nor an indented list");
            }
            closed = closed || item.m_eKind == SDescriptionItem::ITEM_ELSE;
            chain.push_back(std::move(item));
        }
    }

    bool ParseItem(const SLine& line, SDescriptionItem& item)
    {
        const std::string& text = line.m_sText;
        if (text == "blocks of" || StartsWith(text, "blocks of "))
        {
            item.m_eKind = SDescriptionItem::ITEM_SUBTREE;
            item.m_sSubtree = Trim(text.substr(9));
            if (!IsWord(item.m_sSubtree))
            {
                Error(line.m_iNumber, "\"blocks of\" takes a builder's name");
                return false;
            }
            return true;
        }
        const size_t arrow = FindArrow(text);
        if (arrow == std::string::npos)
        {
            Error(line.m_iNumber, "\"->\" is missing");
            return false;
        }
        const std::string head = Trim(text.substr(0, arrow));
        const std::string body = Trim(text.substr(arrow + 2));
        if (head == "else")
        {
            item.m_eKind = SDescriptionItem::ITEM_ELSE;
            if (body.empty())
            {
                Error(line.m_iNumber, "an else needs its leaf");
                return false;
            }
            return ParseBody(line.m_iNumber, body, item.m_tBody);
        }
        item.m_eKind = SDescriptionItem::ITEM_BLOCK;
        size_t at = head[0] == '`' ? 1 : 0;
        const size_t digits = at;
        while (at < head.size() && head[at] >= '0' && head[at] <= '9')
            ++at;
        if (at == digits || at - digits > 9)
        {
            Error(line.m_iNumber, "a block starts with its number");
            return false;
        }
        item.m_iBlock = std::stoi(head.substr(digits, at - digits));
        if (digits == 1)
        {
            if (at >= head.size() || head[at] != '`')
            {
                Error(line.m_iNumber, "the block number's closing ` is missing");
                return false;
            }
            ++at;
        }
        if (!ParseGuard(line.m_iNumber, head.substr(at), item.m_tGuard))
            return false;
        if (body.empty())
        {
            item.m_bChainBody = true;
            return true;
        }
        return ParseBody(line.m_iNumber, body, item.m_tBody);
    }

    // "Name", "Name(args)", "Node name [Base]" or "Node name [Base](args)".
    bool ParseBody(int32_t line, const std::string& text, SDescriptionTerm& term)
    {
        term.m_iLine = line;
        if (text == "Stop")
        {
            term.m_eKind = SDescriptionTerm::TERM_STOP;
            term.m_sName = "Stop";
            return true;
        }
        term.m_eKind = SDescriptionTerm::TERM_LEAF;
        std::string rest;
        const size_t bracket = text.find('[');
        if (bracket != std::string::npos)
        {
            const size_t close = text.find(']', bracket);
            if (close == std::string::npos)
            {
                Error(line, "the leaf's \"]\" is missing");
                return false;
            }
            term.m_sName = Trim(text.substr(0, bracket));
            term.m_sBase = text.substr(bracket + 1, close - bracket - 1);
            rest = Trim(text.substr(close + 1));
        }
        else
        {
            const size_t paren = text.find('(');
            term.m_sName = Trim(text.substr(0, paren));
            term.m_sBase = term.m_sName;
            rest = paren == std::string::npos ? std::string() : text.substr(paren);
        }
        if (term.m_sName.empty() || !IsWord(term.m_sBase))
        {
            Error(line, "\"" + text + "\" is not a leaf");
            return false;
        }
        if (rest.empty())
            return true;
        size_t at = 0;
        if (!ParseArgs(line, rest, at, term.m_arrArgs))
            return false;
        if (at != rest.size())
        {
            Error(line, "unexpected text after the leaf's parameters");
            return false;
        }
        return true;
    }

    // From the "(" at `at` to its ")", which `at` is left after.
    bool ParseArgs(int32_t line, const std::string& text, size_t& at, std::vector<SDescriptionArg>& args)
    {
        ++at;
        std::string current;
        bool quoted = false;
        bool wasQuoted = false;
        for (; at < text.size(); ++at)
        {
            const char c = text[at];
            if (quoted)
            {
                if (c == '"')
                    quoted = false;
                else
                    current += c;
                continue;
            }
            if (c == '"')
            {
                if (!Trim(current).empty() || wasQuoted)
                    break;
                quoted = wasQuoted = true;
                current.clear();
            }
            else if (c == ',' || c == ')')
            {
                SDescriptionArg arg{wasQuoted, wasQuoted ? current : Trim(current)};
                const bool empty = !wasQuoted && arg.m_sText.empty();
                if (c == ')' && empty && args.empty())
                {
                    ++at;
                    return true;
                }
                if (empty)
                    break;
                args.push_back(arg);
                current.clear();
                wasQuoted = false;
                if (c == ')')
                {
                    ++at;
                    return true;
                }
            }
            else if (wasQuoted)
            {
                // Only blanks may follow a closing quote.
                if (c != ' ')
                    break;
            }
            else
                current += c;
        }
        Error(line, "malformed parameter list");
        return false;
    }

    // Guards: tokens are "(", ")", and, or, not and leaves.
    struct SToken
    {
        enum EKind
        {
            OPEN,
            CLOSE,
            AND,
            OR,
            NOT,
            LEAF,
        };
        EKind m_eKind;
        SDescriptionTerm m_tLeaf;
    };

    bool Tokenize(int32_t line, const std::string& text, std::vector<SToken>& tokens)
    {
        size_t at = 0;
        while (at < text.size())
        {
            const char c = text[at];
            if (c == ' ')
            {
                ++at;
                continue;
            }
            if (c == '(' || c == ')')
            {
                tokens.push_back({c == '(' ? SToken::OPEN : SToken::CLOSE, {}});
                ++at;
                continue;
            }
            if (!IsWordChar(c))
            {
                Error(line, std::string("unexpected \"") + c + "\" in the guard");
                return false;
            }
            size_t end = at;
            while (end < text.size() && IsWordChar(text[end]))
                ++end;
            SDescriptionTerm leaf;
            leaf.m_iLine = line;
            leaf.m_sName = text.substr(at, end - at);
            leaf.m_sBase = leaf.m_sName;
            at = end;
            const bool plain = at >= text.size() || (text[at] != '[' && text[at] != '(');
            if (plain && (leaf.m_sName == "and" || leaf.m_sName == "or" || leaf.m_sName == "not"))
            {
                tokens.push_back({leaf.m_sName == "and"  ? SToken::AND
                                  : leaf.m_sName == "or" ? SToken::OR
                                                         : SToken::NOT,
                                  {}});
                continue;
            }
            if (at < text.size() && text[at] == '[')
            {
                const size_t close = text.find(']', at);
                if (close == std::string::npos || !IsWord(text.substr(at + 1, close - at - 1)))
                {
                    Error(line, "malformed class name in brackets");
                    return false;
                }
                leaf.m_sBase = text.substr(at + 1, close - at - 1);
                at = close + 1;
            }
            if (at < text.size() && text[at] == '(' && !ParseArgs(line, text, at, leaf.m_arrArgs))
                return false;
            tokens.push_back({SToken::LEAF, std::move(leaf)});
        }
        return true;
    }

    bool ParseGuard(int32_t line, const std::string& text, SDescriptionTerm& guard)
    {
        std::vector<SToken> tokens;
        if (!Tokenize(line, text, tokens))
            return false;
        if (tokens.empty())
        {
            Error(line, "the block has no guard");
            return false;
        }
        size_t at = 0;
        if (!ParseExpr(line, tokens, at, guard))
            return false;
        if (at != tokens.size())
        {
            Error(line, "unexpected \")\" in the guard");
            return false;
        }
        return true;
    }

    bool ParseExpr(int32_t line, const std::vector<SToken>& tokens, size_t& at, SDescriptionTerm& out)
    {
        std::vector<SDescriptionTerm> terms(1);
        if (!ParseTerm(line, tokens, at, terms.back()))
            return false;
        SToken::EKind join = SToken::LEAF;
        while (at < tokens.size() && (tokens[at].m_eKind == SToken::AND || tokens[at].m_eKind == SToken::OR))
        {
            if (join != SToken::LEAF && join != tokens[at].m_eKind)
            {
                Error(line, "\"and\" and \"or\" on one level need parentheses");
                return false;
            }
            join = tokens[at++].m_eKind;
            terms.emplace_back();
            if (!ParseTerm(line, tokens, at, terms.back()))
                return false;
        }
        if (terms.size() == 1)
        {
            out = std::move(terms[0]);
            return true;
        }
        out = SDescriptionTerm();
        out.m_eKind = join == SToken::AND ? SDescriptionTerm::TERM_AND : SDescriptionTerm::TERM_OR;
        out.m_iLine = line;
        out.m_arrTerms = std::move(terms);
        return true;
    }

    bool ParseTerm(int32_t line, const std::vector<SToken>& tokens, size_t& at, SDescriptionTerm& out)
    {
        if (at >= tokens.size())
        {
            Error(line, "the guard ends where a condition is expected");
            return false;
        }
        const SToken& token = tokens[at++];
        switch (token.m_eKind)
        {
        case SToken::NOT:
            if (at >= tokens.size() || tokens[at].m_eKind != SToken::LEAF)
            {
                Error(line, "only a condition can be negated");
                return false;
            }
            out = tokens[at++].m_tLeaf;
            out.m_bNegate = true;
            return true;
        case SToken::LEAF: out = token.m_tLeaf; return true;
        case SToken::OPEN:
            if (!ParseExpr(line, tokens, at, out))
                return false;
            if (at >= tokens.size() || tokens[at].m_eKind != SToken::CLOSE)
            {
                Error(line, "\")\" is missing in the guard");
                return false;
            }
            ++at;
            return true;
        default: Error(line, "a condition is expected in the guard"); return false;
        }
    }

    STreeDescription& m_rOut;
    std::vector<SLine> m_arrLines;
    size_t m_uPos = 0;
};

} // namespace

STreeDescription ParseTreeDescription(const char* name, const char* text)
{
    STreeDescription out;
    out.m_sName = name ? name : "";
    CParser(out).Run(text);
    return out;
}

bool ConvertLeafArgs(const std::string& signature, const std::vector<SDescriptionArg>& args,
                     std::vector<SLeafParam>& params, std::string& error)
{
    params.clear();
    if (args.size() != signature.size())
    {
        error = "takes " + std::to_string(signature.size()) + " parameters, not " + std::to_string(args.size());
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i)
    {
        const SDescriptionArg& arg = args[i];
        SLeafParam param;
        param.m_cType = signature[i];
        const char* text = arg.m_sText.c_str();
        char* end = nullptr;
        bool fits = !arg.m_bQuoted;
        switch (param.m_cType)
        {
        case 's':
            fits = arg.m_bQuoted;
            param.m_sText = arg.m_sText;
            break;
        case 'f':
            if (fits && arg.m_sText == "FLT_MAX")
                param.m_fValue = FLT_MAX;
            else if (fits)
            {
                errno = 0;
                param.m_fValue = std::strtof(text, &end);
                fits = end != text && *end == 0 && errno == 0;
            }
            break;
        case 'i':
            if (fits)
            {
                errno = 0;
                const long value = std::strtol(text, &end, 10);
                fits = end != text && *end == 0 && errno == 0 && value >= INT32_MIN && value <= INT32_MAX;
                param.m_iValue = static_cast<int32_t>(value);
            }
            break;
        case 'b':
            fits = fits && (arg.m_sText == "1" || arg.m_sText == "0");
            param.m_bValue = arg.m_sText == "1";
            break;
        default: fits = false; break;
        }
        if (!fits)
        {
            static const char* const kTypes[] = {"a quoted text", "a float", "an integer", "1 or 0"};
            const size_t type = std::string("sfib").find(param.m_cType);
            error = "parameter " + std::to_string(i + 1) + " must be " + (type < 4 ? kTypes[type] : "of a known type") +
                    ", not " + (arg.m_bQuoted ? "\"" + arg.m_sText + "\"" : arg.m_sText);
            return false;
        }
        params.push_back(param);
    }
    return true;
}

std::string FormatDescriptionErrors(const std::string& name, const std::vector<SDescriptionError>& errors)
{
    std::string out;
    for (const SDescriptionError& error : errors)
        out += name + ":" + std::to_string(error.m_iLine) + ": " + error.m_sText + "\n";
    return out;
}

} // namespace myBT
