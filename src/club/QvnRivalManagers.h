#pragma once
// The human managers that a club's decisions weigh, as the manager port
// answers them.
#include <vector>

class CQvnEquipo;
class CQvnUser;

// The human managers of the other clubs at least as strong as this one.
std::vector<CQvnUser*> QvnUsuariosRivales(CQvnEquipo* equipo);
