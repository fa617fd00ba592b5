#include "reflection/QvEPropertyObject.h"

#include <cstdlib>
#include <cxxabi.h>

namespace QvEObjectList {

CQvEString ClassName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    CQvEString name(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    // A run time that spells "class X" gives the text after the first blank.
    const char* text = name.c_str();
    if (const char* blank = std::strchr(text, ' '))
        return CQvEString(blank + 1);
    return name;
}

void Unquote(CQvEString& token)
{
    const char* t = token.c_str();
    size_t n = std::strlen(t);
    if (n >= 2 && t[0] == '"' && t[n - 1] == '"')
    {
        CQvEString inner;
        inner.AssignSubstring(t, 1, static_cast<unsigned>(n - 2));
        token = inner;
    }
}

} // namespace QvEObjectList
