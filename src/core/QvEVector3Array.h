#pragma once
#include "core/QvEDArray.h"
#include "core/QvEMath.h"

class CQvEVector3Array : public TQvEDArray<CQvEVector3>
{
};
