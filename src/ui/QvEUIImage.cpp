#include "ui/QvEUIImage.h"

void CQvEUIImage::AfterRead() {}
