#include "club/QvnRivalManagers.h"

#include "club/QvnEquipo.h"
#include "club/ports/QvnManagerPort.h"

std::vector<CQvnUser*> QvnUsuariosRivales(CQvnEquipo* suyo)
{
    std::vector<CQvnUser*> rivales;
    if (!suyo)
        return rivales;
    IQvnManagerPort& managers = QvnManagerPort();
    const float calidad = suyo->GetCalidad();
    for (int32_t i = 0; i < managers.GetNumUsuarios(); ++i)
    {
        CQvnUser* user = managers.GetUsuario(i);
        CQvnEquipo* equipo = user ? managers.GetEquipoDeUsuario(user) : nullptr;
        if (equipo && equipo != suyo && equipo->GetCalidad() >= calidad)
            rivales.push_back(user);
    }
    return rivales;
}
