#include "editor/QvEBeetles.h"

CQvEBeetles::CQvEBeetles(CQvEFloor* floor) : m_pFloor(floor) {}
