#include "ui/QvEUIElementScene.h"

int32_t CQvEUIElementScene::s_iType = -1;

CQvEUIElementScene::CQvEUIElementScene() = default;

CQvEUIElementScene::~CQvEUIElementScene() = default;
