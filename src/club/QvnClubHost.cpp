#include "club/QvnClubHost.h"

#include <cstring>

#include "club/QvnEquipo.h"

namespace {
IQvnClubHost g_tDefaultHost;
IQvnClubHost* g_pHost = &g_tDefaultHost;
} // namespace

int32_t IQvnClubHost::GetPaisFromCodigo(const char* codigo)
{
    // Without a game (whose host knows all 246 codes) only the five
    // football countries are known.
    if (!codigo || !codigo[0])
        return 246;
    static const char* const kCodigos[] = {"ES", "IT", "FR", "UK", "DE"};
    char code[3] = {0, 0, 0};
    for (int i = 0; i < 2 && codigo[i]; ++i)
        code[i] = (codigo[i] >= 'a' && codigo[i] <= 'z') ? char(codigo[i] - 'a' + 'A') : codigo[i];
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(code, kCodigos[i]) == 0)
            return i;
    return 0;
}

IQvnClubHost& QvnClubHost() { return *g_pHost; }

void QvnSetClubHost(IQvnClubHost* host) { g_pHost = host ? host : &g_tDefaultHost; }

std::vector<CQvnUser*> QvnUsuariosRivales(CQvnEquipo* suyo)
{
    std::vector<CQvnUser*> rivales;
    if (!suyo)
        return rivales;
    IQvnClubHost& host = QvnClubHost();
    const float calidad = suyo->GetCalidad();
    for (int32_t i = 0; i < host.GetNumUsuarios(); ++i)
    {
        CQvnUser* user = host.GetUsuario(i);
        CQvnEquipo* equipo = user ? host.GetEquipoDeUsuario(user) : nullptr;
        if (equipo && equipo != suyo && equipo->GetCalidad() >= calidad)
            rivales.push_back(user);
    }
    return rivales;
}
