// Translated texts used as printf formats: a text table or a mod can hold any
// conversion, so a format is checked against the values its caller supplies
// before one byte is formatted; a format that asks for anything else shows
// the key instead.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/QvEString.h"

// One value handed to the formatter: an integer, a number or a text.
struct SQvEFormatArg
{
    enum EKind
    {
        INTEGER,
        NUMBER,
        TEXT
    };
    SQvEFormatArg(int32_t v) : m_eKind(INTEGER), m_iValue(v) {}
    SQvEFormatArg(uint32_t v) : m_eKind(INTEGER), m_iValue(v) {}
    SQvEFormatArg(int64_t v) : m_eKind(INTEGER), m_iValue(v) {}
    SQvEFormatArg(double v) : m_eKind(NUMBER), m_fValue(v) {}
    SQvEFormatArg(float v) : m_eKind(NUMBER), m_fValue(v) {}
    SQvEFormatArg(const char* v) : m_eKind(TEXT), m_szValue(v ? v : "") {}
    SQvEFormatArg(const CQvEString& v) : m_eKind(TEXT), m_szValue(v.c_str()) {}

    EKind m_eKind;
    int64_t m_iValue = 0;
    double m_fValue = 0.0;
    const char* m_szValue = "";
};

// The format filled with the values, one conversion a value in order
// (d i u x X c o take integers, f F e E g G numbers, s texts; flags, a width
// and a precision written as digits are allowed; "%%" is a percent sign). A
// conversion of another kind or type, "*", "%n", or more conversions than
// values gives the key (the format itself when the key is null).
CQvEString QvEFormatChecked(const char* key, const char* format, std::initializer_list<SQvEFormatArg> args);
// True when the format takes exactly these kinds of value, in this order (fewer conversions than values allowed).
bool QvEFormatFits(const char* format, std::initializer_list<SQvEFormatArg::EKind> kinds);
