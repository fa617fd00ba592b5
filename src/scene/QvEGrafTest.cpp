#include "scene/QvEGrafTest.h"

int32_t CQvEGrafTest::s_iType = -1;

CQvEGrafTest::CQvEGrafTest() = default;

CQvEGrafTest::~CQvEGrafTest() = default;
