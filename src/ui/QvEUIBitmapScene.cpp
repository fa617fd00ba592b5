#include "ui/QvEUIBitmapScene.h"

int32_t CQvEUIBitmapScene::s_iType = -1;

void CQvEUIBitmapScene::Bitmap::AfterRead() {}

CQvEUIBitmapScene::CQvEUIBitmapScene() = default;

CQvEUIBitmapScene::~CQvEUIBitmapScene() = default;
