#include "match/QvnSimMain.h"

CQvnSimMain* g_pQvnSimMain = nullptr;

// Pending: the match controller builds its states and players when the match runtime lands; until then it starts nothing.
CQvnSimMain::CQvnSimMain() {}

CQvnSimMain::~CQvnSimMain() = default;
