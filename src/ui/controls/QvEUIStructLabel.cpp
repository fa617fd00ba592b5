#include "ui/controls/QvEUIStructLabel.h"

CQvEUIStructLabel::CQvEUIStructLabel(const char* caption, const char* tooltip) : CQvEUILabel(caption)
{
    if (tooltip && tooltip[0])
        SetToolTip(tooltip);
}
