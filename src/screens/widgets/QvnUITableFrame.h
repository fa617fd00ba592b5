// The framed look that most panels of the management screens share: a
// rounded frame image, an optional inner gradient, glow or dark box, and a
// title tab in the top-left corner with the panel's caption; the frame that
// usually surrounds a table, and a window with the same look and a round
// close button.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIWindow.h"

class CQvEUIIcon;
class CQvnUIRoundButton;

// Kinds 0 to 6 (the frame image and what lies inside it) and title types 0
// (hidden) to 4 (as wide as the caption plus 75); each output may be null.
void BuildFrameDecoration(CQvEUIElement* element, int32_t type, int32_t kind, CQvEUIElement** outDecoration,
                          CQvEUIElement** outTitle, CQvEUIIcon** outGlow);

class CQvnUITableFrame : public CQvEUIFrame
{
public:
    explicit CQvnUITableFrame(int32_t type = 2, int32_t kind = 1);
    explicit CQvnUITableFrame(const CQvEString& caption, int32_t type = 2, int32_t kind = 1);
    CQvnUITableFrame(float x, float y, float width, float height, const CQvEString& caption, int32_t type = 2,
                     int32_t kind = 1);
    CQvnUITableFrame(const CQvEVector2& position, float width, float height, const CQvEString& caption,
                     int32_t type = 2, int32_t kind = 1);
    CQvnUITableFrame(const CQvEVector2& position, const CQvEVector2& size, const CQvEString& caption, int32_t type = 2,
                     int32_t kind = 1);

    // Registers the class and builds the decoration (again, a second time).
    void Init(int32_t type, int32_t kind);
    // The text of the locked frame inside (kind 6); nothing for other kinds.
    void SetNotAvailableText(const CQvEString& text);
    // The title tab hangs from the bottom edge.
    void SetCaptionGravityBottom();
    void SetHeaderTextColor(const CQvEColor& colour);
    void SetHeaderLength(float length);

    CQvEUIElement* GetDecoration() const { return m_pDecoration; }
    CQvEUIElement* GetTitle() const { return m_pTitle; }

    static int32_t GetTypeId();

private:
    friend CQvEUIElement* CopyTableFrame(const CQvEUIElement& source);

    CQvEUIElement* m_pDecoration = nullptr;
    CQvEUIElement* m_pTitle = nullptr;
    int32_t m_iTitleType = 2;
    int32_t m_iKind = 1;
};

class CQvnUITFrameWindow : public CQvEUIWindow
{
public:
    // A window of that size and caption at (0, 0), decorated as kind 4 with no title.
    CQvnUITFrameWindow(float width, float height, const CQvEString& caption, int32_t type = 0, int32_t kind = 4);

    // No engine title bar or close box; the decoration and the round close button.
    void Init(int32_t type, int32_t kind);
    void ShowCloseButton(bool show);
    bool IsCloseButtonShown() const { return m_bCloseShown; }

    CQvEUIElement* GetTitle() const { return m_pTitle; }
    CQvEUIIcon* GetGlow() const { return m_pGlow; }
    CQvnUIRoundButton* GetCloseButton() const { return m_pCloseButton; }

private:
    static void OnCloseClick(CQvEUIElement* button, void* window);

    CQvEUIElement* m_pTitle = nullptr;
    CQvEUIIcon* m_pGlow = nullptr;
    CQvnUIRoundButton* m_pCloseButton = nullptr;
    bool m_bCloseShown = true;
};
