#include "ui/QvEUI.h"

CQvEUI* g_pQvEUI = nullptr;

CQvEUI::CQvEUI() = default;
CQvEUI::~CQvEUI() = default;

// Pending: the toolkit's initialisation makes the mouse cursor object, the navigation axes and the interface models; nothing of it exists yet.
void CQvEUI::Init(int32_t) {}

// Pending: elements report whether they take the input; no element type is active yet.
bool CQvEUI::HasActiveElements() const { return false; }

// Pending: the toolkit updates its element tree; the queued keys are handed to it then.
void CQvEUI::FrameMove(float) { m_arrKeys.Free(); }

// Pending: the toolkit draws its element tree.
void CQvEUI::Render() {}

// Pending: the toolkit looks its elements up by name; none carries a name yet.
CQvEUIElement* CQvEUI::FindElement(const char*) const { return nullptr; }

void CQvEUI::QueueKey(int32_t kind, uint64_t key, int64_t lParam)
{
    m_arrKeys.Append(SQvEUIKeyMessage{kind, key, lParam});
}

// Pending: the toolkit's device objects are made again after a reset; it has none yet.
void CQvEUI::OnResetDevice() {}

void CQvEUI::Release() { m_arrKeys.Free(); }

SQvELayoutRect g_tLayoutRect;

void SetLayoutRect(float left, float top, float right, float bottom)
{
    g_tLayoutRect.m_fLeft = left;
    g_tLayoutRect.m_fTop = top;
    g_tLayoutRect.m_fRight = right;
    g_tLayoutRect.m_fBottom = bottom;
    g_tLayoutRect.m_fInvWidth = right != left ? 1.0f / (right - left) : 0.0f;
    g_tLayoutRect.m_fInvHeight = bottom != top ? 1.0f / (bottom - top) : 0.0f;
}
