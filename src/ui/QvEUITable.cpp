#include "ui/QvEUITable.h"

int32_t CQvEUITable::s_iType = -1;

CQvEUITable::CQvEUITable() = default;

CQvEUITable::~CQvEUITable() = default;
