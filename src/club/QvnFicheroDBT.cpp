#include "club/QvnFicheroDBT.h"

#include <cstring>

#include "core/QvELog.h"
#include "core/files/QvEFileManager.h"

CQvnFicheroDBT::CQvnFicheroDBT(const char* nombre) : m_sNombre(nombre ? nombre : "")
{
    CQvEFile* file = nombre ? CQvEFileManager::Open(nombre, QVFILE_READ, true) : nullptr;
    if (!file)
    {
        LogPrintf("#¡[Equipo] No se puede abrir '%s'\n", m_sNombre.c_str());
        return;
    }
    const uint32_t size = file->Size();
    if (size > kTamMaximo)
    {
        LogPrintf("#¡[Equipo] '%s' es demasiado grande (%u bytes)\n", m_sNombre.c_str(), size);
        file->Close();
        return;
    }
    m_sTexto.resize(size);
    const uint32_t leidos = size ? file->Read(m_sTexto.data(), size) : 0;
    file->Close();
    if (leidos != size)
    {
        LogPrintf("#¡[Equipo] Lectura incompleta de '%s' (%u de %u bytes)\n", m_sNombre.c_str(), leidos, size);
        m_sTexto.clear();
        return;
    }
    m_bAbierto = true;
    SaltarInicio();
}

CQvnFicheroDBT::CQvnFicheroDBT(const char* texto, uint32_t longitud, const char* nombre)
    : m_sTexto(texto ? texto : "", texto ? longitud : 0), m_sNombre(nombre ? nombre : ""), m_bAbierto(true)
{
    SaltarInicio();
}

void CQvnFicheroDBT::SaltarInicio()
{
    while (m_uPos < m_sTexto.size() && m_sTexto[m_uPos] == ' ')
        ++m_uPos;
    if (m_sTexto.compare(m_uPos, 2, "/*") != 0)
        return;
    const size_t fin = m_sTexto.find("*/", m_uPos + 2);
    const size_t hasta = fin == std::string::npos ? m_sTexto.size() : fin + 2;
    for (size_t i = m_uPos; i < hasta; ++i)
        if (m_sTexto[i] == '\n')
            ++m_iLineaSiguiente;
    m_uPos = hasta;
}

bool CQvnFicheroDBT::GetLinea(CQvEString& linea)
{
    for (;;)
    {
        const size_t lf = m_sTexto.find('\n', m_uPos);
        if (lf == std::string::npos)
            return false;
        const char* inicio = m_sTexto.data() + m_uPos;
        size_t len = lf - m_uPos;
        m_uPos = lf + 1;
        m_iLinea = m_iLineaSiguiente++;
        SaltarInicio();
        if (len >= 2 && inicio[0] == '/' && inicio[1] == '/')
            continue;
        // A NUL ends the line's text as it would a C string.
        const void* nul = std::memchr(inicio, 0, len);
        if (nul)
            len = static_cast<size_t>(static_cast<const char*>(nul) - inicio);
        for (size_t i = 0; i + 1 < len; ++i)
            if (inicio[i] == '/' && inicio[i + 1] == '/')
            {
                len = i;
                break;
            }
        while (len > 0 && static_cast<unsigned char>(inicio[len - 1]) < static_cast<unsigned char>('!'))
            --len;
        linea.AssignSubstring(inicio, 0, static_cast<unsigned>(len));
        return true;
    }
}

bool CQvnFicheroDBT::GetLineaDato(CQvEString& linea)
{
    while (GetLinea(linea))
        if (!linea.IsEmpty())
            return true;
    return false;
}
