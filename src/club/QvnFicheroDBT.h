#pragma once
// Reader of the line-based team data files "data/equipos/eq%05d.dbt", through
// the file layer (disk or package). It hands out lines by the files' rules
// and knows the number of the line it gave last, for error messages.
#include <cstdint>
#include <string>

#include "core/QvEString.h"

class CQvnFicheroDBT
{
public:
    // Team files are a few kilobytes; anything past this is not a team file.
    static constexpr uint32_t kTamMaximo = 4u << 20;

    // Reads the whole file; a missing, unreadable or oversized file gives a
    // reader with no lines (and a trace line).
    explicit CQvnFicheroDBT(const char* nombre);
    // A text held in memory, named for messages.
    CQvnFicheroDBT(const char* texto, uint32_t longitud, const char* nombre);

    bool IsOpen() const { return m_bAbierto; }
    const char* GetNombre() const { return m_sNombre.c_str(); }
    // 1-based number of the line given last (0 before the first).
    int32_t GetNumeroLinea() const { return m_iLinea; }

    // The next line, empty lines included: cut at "//" (lines that start
    // with it are skipped), trailing characters below '!' removed. A last
    // line without a line feed is not a line. False at the end.
    bool GetLinea(CQvEString& linea);
    // The next line that is not empty once cut as above.
    bool GetLineaDato(CQvEString& linea);

    // A 1-based number of the files as 0-based, never below 0 (the lowest
    // number included).
    static int32_t MenosUno(int32_t v) { return v > 1 ? v - 1 : 0; }

private:
    // Skips the blanks, and a "/* ... */" comment, at the start of a line.
    void SaltarInicio();

    std::string m_sTexto;
    size_t m_uPos = 0;
    int32_t m_iLinea = 0;
    int32_t m_iLineaSiguiente = 1;
    CQvEString m_sNombre;
    bool m_bAbierto = false;
};
