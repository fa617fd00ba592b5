#include "core/QvETextFormat.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One conversion of a format: where it starts and ends and the kind it takes.
struct SConversion
{
    size_t begin = 0;
    size_t end = 0;
    SQvEFormatArg::EKind kind = SQvEFormatArg::INTEGER;
    char letter = 'd';
    std::string options; // flags, width and precision
};

// The conversions of a format; false for a conversion it does not allow.
bool Parse(const char* format, std::vector<SConversion>& out)
{
    for (size_t i = 0; format[i]; ++i)
    {
        if (format[i] != '%')
            continue;
        if (format[i + 1] == '%')
        {
            ++i;
            continue;
        }
        SConversion c;
        c.begin = i;
        size_t j = i + 1;
        while (format[j] && std::strchr("-+ #0", format[j]))
            ++j;
        while (format[j] >= '0' && format[j] <= '9')
            ++j;
        if (format[j] == '.')
        {
            ++j;
            while (format[j] >= '0' && format[j] <= '9')
                ++j;
        }
        // Length modifiers are the formatter's own business: the value's width is known.
        while (format[j] && std::strchr("hlLqjzt", format[j]))
            ++j;
        const char letter = format[j];
        if (!letter)
            return false;
        if (std::strchr("diuxXoc", letter))
            c.kind = SQvEFormatArg::INTEGER;
        else if (std::strchr("fFeEgG", letter))
            c.kind = SQvEFormatArg::NUMBER;
        else if (letter == 's')
            c.kind = SQvEFormatArg::TEXT;
        else
            return false; // "%n", "%p", "*" and the like
        c.letter = letter;
        c.options.assign(format + i + 1, format + j);
        // Only flags, digits and a point stay: the length modifiers were skipped.
        std::string kept;
        for (char ch : c.options)
            if (!std::strchr("hlLqjzt", ch))
                kept += ch;
        c.options = kept;
        c.end = j + 1;
        out.push_back(c);
        i = j;
    }
    return true;
}

// The numbers a width or a precision may reach: more would only waste memory.
bool OptionsWithinLimits(const std::string& options)
{
    int32_t number = 0;
    for (char ch : options)
    {
        if (ch >= '0' && ch <= '9')
        {
            number = number * 10 + (ch - '0');
            if (number > 512)
                return false;
        }
        else
            number = 0;
    }
    return true;
}

} // namespace

bool QvEFormatFits(const char* format, std::initializer_list<SQvEFormatArg::EKind> kinds)
{
    if (!format)
        return false;
    std::vector<SConversion> conversions;
    if (!Parse(format, conversions) || conversions.size() > kinds.size())
        return false;
    const SQvEFormatArg::EKind* kind = kinds.begin();
    for (const SConversion& c : conversions)
        if (c.kind != *kind++ || !OptionsWithinLimits(c.options))
            return false;
    return true;
}

CQvEString QvEFormatChecked(const char* key, const char* format, std::initializer_list<SQvEFormatArg> args)
{
    const char* fallback = key ? key : (format ? format : "");
    if (!format)
        return CQvEString(fallback);
    std::vector<SConversion> conversions;
    if (!Parse(format, conversions) || conversions.size() > args.size())
        return CQvEString(fallback);
    const SQvEFormatArg* arg = args.begin();
    for (const SConversion& c : conversions)
        if (c.kind != (arg++)->m_eKind || !OptionsWithinLimits(c.options))
            return CQvEString(fallback);
    std::string out;
    size_t at = 0;
    arg = args.begin();
    char buffer[1100];
    for (const SConversion& c : conversions)
    {
        for (size_t i = at; i < c.begin; ++i)
        {
            out += format[i];
            if (format[i] == '%' && format[i + 1] == '%')
                ++i;
        }
        std::string one = "%" + c.options;
        switch (c.kind)
        {
        case SQvEFormatArg::INTEGER:
            if (c.letter == 'c')
            {
                one += 'c';
                std::snprintf(buffer, sizeof(buffer), one.c_str(), static_cast<int>(arg->m_iValue & 0xFF));
            }
            else
            {
                one += std::string("ll") + c.letter;
                std::snprintf(buffer, sizeof(buffer), one.c_str(), static_cast<long long>(arg->m_iValue));
            }
            out += buffer;
            break;
        case SQvEFormatArg::NUMBER:
            one += c.letter;
            std::snprintf(buffer, sizeof(buffer), one.c_str(), arg->m_fValue);
            out += buffer;
            break;
        case SQvEFormatArg::TEXT:
        {
            // A text has no bound of its own: formatted to its length.
            one += 's';
            const int n = std::snprintf(nullptr, 0, one.c_str(), arg->m_szValue);
            if (n > 0)
            {
                std::string text(static_cast<size_t>(n) + 1, '\0');
                std::snprintf(text.data(), text.size(), one.c_str(), arg->m_szValue);
                text.resize(static_cast<size_t>(n));
                out += text;
            }
            break;
        }
        }
        ++arg;
        at = c.end;
    }
    for (size_t i = at; format[i]; ++i)
    {
        out += format[i];
        if (format[i] == '%' && format[i + 1] == '%')
            ++i;
    }
    return CQvEString(out.c_str());
}
