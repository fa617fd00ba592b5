// The label of a struct's row in the editor's panel: its caption, with the
// row's help as a tooltip.
#pragma once

#include "ui/controls/QvEUILabel.h"

class CQvEUIStructLabel : public CQvEUILabel
{
public:
    CQvEUIStructLabel(const char* caption, const char* tooltip);
};
