#pragma once
// A name that a caller hands on to be looked up where answers are kept for
// names. Written in the program's code (a literal), it lives unchanged as
// long as the program does, so what is kept for it can be found by its
// address; a name made at run time (Variable) is compared by its text.
class CQvENombreFijo
{
public:
    consteval CQvENombreFijo(const char* texto) : m_pTexto(texto ? texto : ""), m_bFijo(true) {}
    static CQvENombreFijo Variable(const char* texto) { return CQvENombreFijo(texto ? texto : "", false); }

    const char* c_str() const { return m_pTexto; }
    operator const char*() const { return m_pTexto; }
    // Whether the address alone names it.
    bool Fijo() const { return m_bFijo; }

private:
    CQvENombreFijo(const char* texto, bool fijo) : m_pTexto(texto), m_bFijo(fijo) {}
    const char* m_pTexto;
    bool m_bFijo;
};
